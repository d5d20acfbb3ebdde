#pragma once

#include "vectobject.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QLineEdit;
class QWidget;
class VectorLayer;

// The in-place editor of a text box, memo or line with label: a one-line editor for text
// boxes and labels, a multi-line editor for memos, set in the object's own font. With
// FontLocked the editor offers nothing else; without it a small bar above the editor
// offers the font, its size, bold, italic, underline and the text colour, which apply to
// the whole text of the object (an object has one font). Enter commits a one-line text,
// Ctrl+Enter a memo, Escape cancels; leaving the editor commits.
class VectTextEditor : public QObject {
    Q_OBJECT
  public:
    VectTextEditor(QWidget *host, VectorLayer *layer);
    ~VectTextEditor() override;

    // Opens an editor over the object `handle` (replacing any open one, which commits).
    // A new object's text is written without an undo snapshot of its own: the snapshot
    // taken before its creation already covers it.
    void open(int handle, bool isNew);
    // Writes the edited text and font to the object (one undo step when they changed) and
    // closes.
    void commit();
    // Closes and leaves the object's text as it was.
    void cancel();

    bool isOpen() const { return !m_editor.isNull(); }
    int handle() const { return m_handle; }
    QWidget *widget() const { return m_editor; }
    // The font and colour bar of an object without FontLocked, or null.
    QWidget *fontBar() const { return m_bar; }

  signals:
    void closed(int handle);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QString editedText() const;
    void close();
    void buildFontBar(const VectObject &o, const QRect &editorRect);
    void showFont();
    void fitLineToText(QLineEdit *line);

    // The font and colour chosen in the bar (start: the object's own).
    QString m_fontName;
    int m_fontHeight = 0;
    quint8 m_fontStyles = 0;
    SwColor m_color = 0;
    QPointer<QWidget> m_bar;

    QWidget *m_host;
    VectorLayer *m_layer;
    QPointer<QWidget> m_editor;
    int m_handle = -1;
    bool m_isNew = false;
    quint64 m_openSerial = 0;
    bool m_closing = false;
};
