#pragma once
// The system beep that tells the user an input was refused. Tests replace it to count beeps.

#include <functional>

void beep();
// nullptr restores the real beep.
void setBeepHandler(std::function<void()> handler);
