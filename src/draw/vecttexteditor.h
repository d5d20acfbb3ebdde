#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class VectorLayer;

// The in-place editor of a text box, memo or line with label: a plain one-line editor for
// text boxes and labels, a plain multi-line editor for memos, set in the object's own font
// for the whole text (so it never offers a font or colour of its own). Enter commits a
// one-line text, Ctrl+Enter a memo, Escape cancels; leaving the editor commits.
class VectTextEditor : public QObject {
    Q_OBJECT
  public:
    VectTextEditor(QWidget *host, VectorLayer *layer);
    ~VectTextEditor() override;

    // Opens an editor over the object `handle` (replacing any open one, which commits).
    // A new object's text is written without an undo snapshot of its own: the snapshot
    // taken before its creation already covers it.
    void open(int handle, bool isNew);
    // Writes the edited text to the object (one undo snapshot when it changed) and closes.
    void commit();
    // Closes and leaves the object's text as it was.
    void cancel();

    bool isOpen() const { return !m_editor.isNull(); }
    int handle() const { return m_handle; }
    QWidget *widget() const { return m_editor; }

  signals:
    void closed(int handle);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QString editedText() const;
    void close();

    QWidget *m_host;
    VectorLayer *m_layer;
    QPointer<QWidget> m_editor;
    int m_handle = -1;
    bool m_isNew = false;
    quint64 m_openSerial = 0;
    bool m_closing = false;
};
