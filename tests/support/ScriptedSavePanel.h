#pragma once
// The save panel answering from a script: see ScriptedPanel.

#include "SavePanel.h"
#include "ScriptedPanel.h"

using ScriptedSavePanel = ScriptedPanel<SavePanelPresenter, SavePanelSpec>;
