#pragma once

struct KxWebViewScheme;

/// The skin-image scheme that the panel's pages add to their web views: one handler for the whole process, made on
/// first use and kept until exit.
KxWebViewScheme skinImageScheme();
