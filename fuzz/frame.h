#pragma once

class KVelkaApplication;

/// The frame with the add-on, started once in a temporary home and drawn offscreen, as the targets that feed its
/// pages and its cloud events need it. A dialog that would wait for a person is cancelled as soon as it shows, and
/// a menu closes: a fuzz run has nobody to answer.
KVelkaApplication& fuzzFrame();

/// Runs what the last input left queued, for a while, so that its effects happen within the same input.
void drainFrame();
