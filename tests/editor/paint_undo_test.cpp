// The undo manager under the canvas: which stack an action lands on, and actions whose owner
// is gone.

#include "UndoManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(UndoManager, AnActionRecordingItsInverseServesUndoAndRedo)
{
    UndoManager undo;
    QObject owner;
    int value = 0;
    std::function<void(int)> set = [&](int v) {
        const int previous = value;
        undo.registerUndo(&owner, [&, previous] { set(previous); });
        value = v;
    };
    set(1);
    set(2);
    undo.undo();
    EXPECT_EQ(value, 1);
    undo.undo();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(value, 1);
    // A fresh change forgets what could be redone.
    set(5);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(value, 1);
}

TEST(UndoManager, ActionsOfADestroyedOwnerAreDropped)
{
    UndoManager undo;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    int runs = 0;
    undo.registerUndo(&kept, [&] { runs += 1; });
    undo.registerUndo(gone.get(), [&] { runs += 100; });
    gone.reset();
    undo.undo();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(undo.canUndo());
}

}  // namespace
