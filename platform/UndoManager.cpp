/*
 * Keeps two stacks of target-owned closures per window. Undo and redo pop the top action and raise
 * the matching flag while it runs, so registerUndo routes its inverse to the other stack; a
 * notification is posted afterwards. Actions of destroyed targets are dropped before a run and
 * ignored by canUndo and canRedo.
 */
#include "UndoManager.h"

#include "NotificationCenter.h"

#include <QWidget>
#include <algorithm>

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

UndoManager* UndoManager::ofWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    // Only direct children count, so a nested widget's own manager is not taken for the window's.
    auto* manager = window->findChild<UndoManager*>(QString(), Qt::FindDirectChildrenOnly);
    return manager ? manager : new UndoManager(window);
}

void UndoManager::registerUndo(QObject* target, std::function<void()> action)
{
    Action entry{target, std::move(action)};
    if (undoing_) {
        redoStack_.push_back(std::move(entry));
        return;
    }
    undoStack_.push_back(std::move(entry));
    // A fresh action clears the redo history. During a redo it must survive, since the redo itself
    // records onto the undo stack.
    if (!redoing_)
        redoStack_.clear();
}

void UndoManager::dropDeadActions(std::vector<Action>& stack)
{
    std::erase_if(stack, [](const Action& a) { return a.target.isNull(); });
}

bool UndoManager::runTop(std::vector<Action>& stack, bool& flag)
{
    dropDeadActions(stack);
    // Refuses while an undo or redo is running, so an action that calls undo or redo does not
    // nest.
    if (stack.empty() || undoing_ || redoing_)
        return false;
    // Popped before running, so an inverse registered by the action is not removed in its place.
    Action action = std::move(stack.back());
    stack.pop_back();
    flag = true;
    action.run();
    flag = false;
    return true;
}

void UndoManager::undo()
{
    if (runTop(undoStack_, undoing_))
        NotificationCenter::defaultCenter().post(didUndoNotification, this);
}

void UndoManager::redo()
{
    if (runTop(redoStack_, redoing_))
        NotificationCenter::defaultCenter().post(didRedoNotification, this);
}

bool UndoManager::hasLiveAction(const std::vector<Action>& stack)
{
    return std::any_of(stack.begin(), stack.end(), [](const Action& a) { return !a.target.isNull(); });
}

bool UndoManager::canUndo() const
{
    return hasLiveAction(undoStack_);
}

bool UndoManager::canRedo() const
{
    return hasLiveAction(redoStack_);
}

void UndoManager::removeAllActionsWithTarget(QObject* target)
{
    auto ofTarget = [target](const Action& a) { return a.target == target; };
    std::erase_if(undoStack_, ofTarget);
    std::erase_if(redoStack_, ofTarget);
}
