// Keeping the audio libraries' own messages off standard error while the
// device opens: where there is no sound card, ALSA writes a dozen lines
// of its configuration's failures, and the game's one warning says it all.
#pragma once

// Points standard error at nothing; returns what restores it (negative:
// nothing to restore).
int HushStandardError();
// Points standard error back where it was.
void RestoreStandardError(int saved);
