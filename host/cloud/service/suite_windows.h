#pragma once

class KCloudService;

/// The calls that open a window of the suite which this service does not have: each is answered, and the calling
/// shell is told which window was asked for, so that it can say so.
void addSuiteWindows(KCloudService& service);
