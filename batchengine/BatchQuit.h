#pragma once
// Whether Tavrik has begun to quit, for the batch runs under way: from then on a run hands no
// worker another image, so the quit waits for the images in flight alone (each within its
// deadline), never for the rest of a long list. Every operation's run reads it, as they all hand
// out their images through the batch workers.

namespace BatchQuit {

void setBegun(bool begun);
bool begun();

} // namespace BatchQuit
