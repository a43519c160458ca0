#pragma once
// A test in a fresh home that records the log and what the workspace was asked to open or reveal.

#include "FakeWorkspace.h"
#include "Log.h"
#include "TestHome.h"
#include "Workspace.h"

#include <string>
#include <vector>

class RecordingHomeTest : public FreshHomeTest {
protected:
    FakeWorkspace::Record& workspace = FakeWorkspace::install();
    std::vector<std::string> log;

    void SetUp() override
    {
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        setLogSink({});
        Workspace::setShared(nullptr);
    }
};
