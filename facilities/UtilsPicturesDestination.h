#pragma once
// The Pictures output folder as a destination the windows offer: the switch that chooses it, a
// look at the folder, and the alert when a chosen folder turns out to be out of reach.

namespace Utils {

// Stores the save-to-Pictures choice; the folder is made first so a later save finds it.
void setSaveImgsToPics(bool on);
// Where no file manager can be opened, an alert says why and where the folder is.
void openTavrikPicturesFolder();
void showAccessDeclinedByUserAlert();

} // namespace Utils
