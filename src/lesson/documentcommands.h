#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class TDocumentBinding;
class TDocumentDialogs;
class TkxDrawPanel;
class TSWDocument;

// What the document commands need from the toolbar.
struct TDocumentCommandsContext {
    TSWDocument *Document = nullptr;
    TDocumentBinding *Binding = nullptr;
    TDocumentDialogs *Dialogs = nullptr;
    // The draw panel, brought up over the desktop unless Mouse mode is active.
    std::function<TkxDrawPanel *()> GetDrawPanel;
    // Sets a button down and runs its click handler, as a user's click would.
    std::function<void(QAction *)> PressButton;
    QAction *btnMouse = nullptr;
    QAction *btnPenEraser = nullptr;
    QAction *btnQuickMove = nullptr;
    QAction *btnInteractivePage = nullptr;
    std::function<void(bool HasSelection)> UpdateModeBars;
    std::function<void(bool HasSelection, quint8 Kind)> ShowPropertiesFor;
    std::function<void()> BringToolbarToFront;
};

// The toolbar's document commands: Open, Save, New, the save question and the close query.
class TDocumentCommands {
  public:
    explicit TDocumentCommands(TDocumentCommandsContext context);
    ~TDocumentCommands();
    TDocumentCommands(const TDocumentCommands &) = delete;
    TDocumentCommands &operator=(const TDocumentCommands &) = delete;

    void btnLoadClick();
    // Opens a lesson: asks about unsaved work first, then shows it in Presentation with the
    // Move tool and the interactive page on. A file that cannot be read leaves the open
    // lesson as it was, with a message.
    void OpenDocumentFile(const QString &Path);
    void btnSaveClick();
    // The save itself under the busy display: stores the page (turning a page drawn over
    // the desktop into one with the desktop as its picture) and writes `FileName` by its
    // extension. False when writing failed; LastError() says why.
    bool SaveDocumentAs(const QString &FileName);
    void btnRemoveAllObjectsClick();
    // "Document changed. Save document?": Yes saves through a file dialog, and counts as
    // Cancel when that dialog is cancelled or the save fails.
    QMessageBox::StandardButton AskSave();
    void FormCloseQuery(bool &CanClose);

    // The document has changes that are not saved, counting work on the draw panel that the
    // page does not hold yet.
    bool HasUnsavedWork() const;
    const QString &LastError() const { return lastError; }
    // Tests answer the dialogs through a seam of their own.
    void SetDialogs(TDocumentDialogs *dialogs) { context.Dialogs = dialogs; }
    TDocumentDialogs *Dialogs() const { return context.Dialogs; }
    // True while a command runs (its dialogs and pumped messages included).
    bool Running() const { return running > 0; }

  private:
    struct RunGuard;
    bool askSaveIfChanged();
    bool confirmOverwrite(const QString &fileName);
    bool writeFile(const QString &fileName);
    void loadOldObjects(const QString &path);
    void showMessage(const QString &text);
    void showError(const QString &text);

    TDocumentCommandsContext context;
    QString lastError;
    int running = 0;
    // Reader messages wait here while the busy window covers the screen.
    bool deferMessages = false;
    QStringList deferredMessages;
    QString pendingOpen;
    // Expires with the commands, so that a deferred open never runs on a freed object.
    std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
};
