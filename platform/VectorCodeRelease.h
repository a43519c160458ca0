#pragma once
// The pixel library compiles vector code for its resampling steps and frees it when a pipeline
// goes. The code generator guards compiling with its own lock but not freeing, so pipelines
// dropped on several threads at once corrupt its code store (a crash about once in twenty
// batches of a thousand photos). This file's stand-in for the generator's free takes that same
// lock around the real one.

// Whether freeing vector code goes through the stand-in, so that frees and compiles take turns.
// Called at start-up; its call also keeps the stand-in linked into every program.
bool vectorCodeReleaseIsGuarded();
