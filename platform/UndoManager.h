#pragma once
// Undo and redo of registered actions. An action registered while an undo runs goes onto the
// redo stack (and the other way round), so one method that records its own inverse serves
// both directions. Each completed undo or redo is posted on NotificationCenter::defaultCenter()
// with the manager as the notification's object. Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

class UndoManager : public QObject {
    Q_OBJECT
public:
    static inline const QString didUndoNotification = QStringLiteral("UndoManagerDidUndoChange");
    static inline const QString didRedoNotification = QStringLiteral("UndoManagerDidRedoChange");

    explicit UndoManager(QObject* parent = nullptr);

    // The undo manager of the window around `widget`, made on first request and owned by it.
    static UndoManager* ofWindow(QWidget* widget);

    // `target` owns the action: actions of a destroyed target are dropped.
    void registerUndo(QObject* target, std::function<void()> action);
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }
    void removeAllActionsWithTarget(QObject* target);

private:
    struct Action {
        QPointer<QObject> target;
        std::function<void()> run;
    };
    static void dropDeadActions(std::vector<Action>& stack);
    static bool hasLiveAction(const std::vector<Action>& stack);
    bool runTop(std::vector<Action>& stack, bool& flag);

    std::vector<Action> undoStack_;
    std::vector<Action> redoStack_;
    bool undoing_ = false;
    bool redoing_ = false;
};
