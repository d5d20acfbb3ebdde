#include "vecttexteditor.h"

#include "vectorlayer.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The font the renderer gives the object's text, so the text does not jump when the
// editor closes.
QFont textFont(const VectObject &o) {
    QFont f(o.fontName.left(VectObject::MaxFontNameLength));
    const int h = o.fontHeight == 0 ? 30 : std::abs(o.fontHeight == INT_MIN ? 1000 : o.fontHeight);
    f.setPixelSize(std::clamp(h, 4, 1000));
    f.setBold(o.fontStyles & fsBold);
    f.setItalic(o.fontStyles & fsItalic);
    f.setUnderline(o.fontStyles & fsUnderline);
    f.setStrikeOut(o.fontStyles & fsStrikeout);
    return f;
}

QRect editorRect(const VectObject &o, const QFont &font) {
    const int lineHeight = QFontMetrics(font).height() + 8;
    if (o.kind == vkLineLabel) {
        const QPoint at =
            o.labelPosition == 1 ? QPoint(o.left + o.width, o.top + o.height) : QPoint(o.left, o.top);
        return QRect(at.x() + 6, at.y() - lineHeight / 2,
                     std::max(200, 12 * QFontMetrics(font).averageCharWidth()), lineHeight);
    }
    QRect r = o.normalizedRect();
    r.setWidth(std::max(r.width(), 60));
    r.setHeight(std::max(r.height(), lineHeight));
    return r;
}

} // namespace

VectTextEditor::VectTextEditor(QWidget *host, VectorLayer *layer)
    : QObject(host), m_host(host), m_layer(layer) {}

VectTextEditor::~VectTextEditor() {
    if (m_editor)
        m_editor->removeEventFilter(this);
}

void VectTextEditor::open(int handle, bool isNew) {
    if (isOpen())
        commit();
    if (!m_layer->isValidHandle(handle))
        return;
    const VectObject &o = m_layer->object(handle);
    const QFont font = textFont(o);
    QPalette pal = m_host->palette();
    pal.setColor(QPalette::Text, swToQColor(o.penColor));
    const SwColor fill = o.kind == vkLineLabel ? o.labelBrushColor : o.brushColor;
    const quint8 fillStyle = o.kind == vkLineLabel ? o.labelBrushStyle : o.brushStyle;
    pal.setColor(QPalette::Base, fillStyle == bsSolid ? swToQColor(fill) : QColor(Qt::white));

    QWidget *editor = nullptr;
    if (o.kind == vkMemo) {
        auto *memo = new QPlainTextEdit(m_host);
        memo->setPlainText(o.text);
        memo->moveCursor(QTextCursor::End);
        memo->setFrameShape(QFrame::Box);
        editor = memo;
    } else {
        auto *line = new QLineEdit(m_host);
        // One line: a text box shows the first line of its text.
        line->setText(o.text);
        line->setFrame(true);
        editor = line;
    }
    editor->setObjectName(QStringLiteral("vectTextEditor"));
    editor->setFont(font);
    editor->setPalette(pal);
    editor->setAutoFillBackground(true);
    editor->setGeometry(editorRect(o, font));
    editor->installEventFilter(this);
    m_editor = editor;
    m_handle = handle;
    m_isNew = isNew;
    m_openSerial = m_layer->stepSerial();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

QString VectTextEditor::editedText() const {
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_editor.data()))
        return memo->toPlainText();
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()))
        return line->text();
    return QString();
}

void VectTextEditor::commit() {
    if (!isOpen() || m_closing)
        return;
    const QString text = editedText();
    const int h = m_handle;
    close();
    if (m_layer->isValidHandle(h) && m_layer->object(h).text != text) {
        // The first text of a new object belongs to the step that made it, as long as no
        // other step came in between; otherwise it is a step of its own.
        VectorLayer::Step step(m_layer);
        if (m_isNew)
            m_layer->amendStep(m_openSerial);
        m_layer->updateObject(h, [&text](VectObject &o) { o.text = text; });
    }
    emit closed(h);
}

void VectTextEditor::cancel() {
    if (!isOpen() || m_closing)
        return;
    const int h = m_handle;
    close();
    emit closed(h);
}

void VectTextEditor::close() {
    m_closing = true;
    QWidget *editor = m_editor;
    m_editor = nullptr;
    m_handle = -1;
    editor->removeEventFilter(this);
    // Hiding moves the focus; the host takes it so the shortcuts work again.
    if (editor->hasFocus())
        m_host->setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    m_closing = false;
}

bool VectTextEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_editor)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool memo = qobject_cast<QPlainTextEdit *>(watched) != nullptr;
        if (enter && (!memo || key->modifiers().testFlag(Qt::ControlModifier))) {
            commit();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // An ignored release would travel on to the host and act as a shortcut there
        // (Delete would remove the object being typed into).
        event->accept();
        return true;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            commit();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
