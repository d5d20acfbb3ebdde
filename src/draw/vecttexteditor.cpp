#include "vecttexteditor.h"

#include "vectorlayer.h"

#include <QFocusEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The font the renderer gives the object's text, so the text does not jump when the
// editor closes.
QFont textFont(const QString &name, int height, quint8 styles) {
    QFont f(name.left(VectObject::MaxFontNameLength));
    const int h = height == 0 ? 30 : std::abs(height == INT_MIN ? 1000 : height);
    f.setPixelSize(std::clamp(h, 4, 1000));
    f.setBold(styles & fsBold);
    f.setItalic(styles & fsItalic);
    f.setUnderline(styles & fsUnderline);
    f.setStrikeOut(styles & fsStrikeout);
    return f;
}

QFont textFont(const VectObject &o) {
    return textFont(o.fontName, o.fontHeight, o.fontStyles);
}

// The text colours the bar offers: the usual board colours.
const SwColor TextColors[] = {0x000000, 0x808080, 0xFFFFFF, 0x0000FF, 0x0080FF, 0x00FFFF,
                              0x00C000, 0x808000, 0xFF0000, 0x800080, 0xFF00FF, 0x004080};

QIcon swatch(SwColor color) {
    QPixmap pm(16, 16);
    pm.fill(swToQColor(color));
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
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
        // The field widens with the text, as the box will when the text is written: what
        // is typed stays in view.
        connect(line, &QLineEdit::textChanged, this, [this, line] { fitLineToText(line); });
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
    m_fontName = o.fontName;
    m_fontHeight = o.fontHeight;
    m_fontStyles = o.fontStyles;
    m_color = o.penColor;
    if (!o.fontLocked)
        buildFontBar(o, editor->geometry());
    m_openSerial = m_layer->stepSerial();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void VectTextEditor::buildFontBar(const VectObject &o, const QRect &editorRect) {
    auto *bar = new QWidget(m_host);
    bar->setObjectName(QStringLiteral("vectTextFontBar"));
    // A click on the bar would otherwise give the focus to the page under it, which ends
    // the edit: with the text as its focus proxy, the text keeps the focus.
    bar->setFocusProxy(m_editor);
    bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // Nothing on the bar takes the focus: the text keeps it, so using the bar never ends
    // the edit (leaving the text commits it).
    auto *face = new QFontComboBox(bar);
    face->setObjectName(QStringLiteral("vectTextFontName"));
    face->setFocusPolicy(Qt::NoFocus);
    face->setEditable(false);
    face->setCurrentFont(QFont(o.fontName));
    row->addWidget(face);
    auto *size = new QSpinBox(bar);
    size->setObjectName(QStringLiteral("vectTextFontHeight"));
    size->setFocusPolicy(Qt::NoFocus);
    size->setRange(4, 1000);
    size->setValue(std::clamp(std::abs(o.fontHeight == 0 ? 30 : o.fontHeight), 4, 1000));
    row->addWidget(size);
    const struct {
        const char *name;
        const char *caption;
        quint8 bit;
    } styles[] = {{"vectTextBold", "B", fsBold},
                  {"vectTextItalic", "I", fsItalic},
                  {"vectTextUnderline", "U", fsUnderline}};
    for (const auto &st : styles) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(st.name));
        b->setText(QLatin1String(st.caption));
        b->setCheckable(true);
        b->setChecked(o.fontStyles & st.bit);
        b->setFocusPolicy(Qt::NoFocus);
        QFont f = b->font();
        f.setBold(st.bit == fsBold);
        f.setItalic(st.bit == fsItalic);
        f.setUnderline(st.bit == fsUnderline);
        b->setFont(f);
        const quint8 bit = st.bit;
        connect(b, &QToolButton::toggled, this, [this, bit](bool on) {
            m_fontStyles = on ? quint8(m_fontStyles | bit) : quint8(m_fontStyles & ~bit);
            showFont();
        });
        row->addWidget(b);
    }
    auto *color = new QToolButton(bar);
    color->setObjectName(QStringLiteral("vectTextColor"));
    color->setFocusPolicy(Qt::NoFocus);
    color->setIcon(swatch(m_color));
    color->setPopupMode(QToolButton::InstantPopup);
    auto *colors = new QMenu(color);
    for (SwColor c : TextColors) {
        QAction *a = colors->addAction(swatch(c), QString());
        connect(a, &QAction::triggered, this, [this, color, c] {
            m_color = c;
            color->setIcon(swatch(c));
            showFont();
        });
    }
    color->setMenu(colors);
    row->addWidget(color);
    connect(face, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        m_fontName = f.family().left(VectObject::MaxFontNameLength);
        showFont();
    });
    connect(size, &QSpinBox::valueChanged, this, [this](int v) {
        m_fontHeight = m_fontHeight < 0 ? -v : v;
        showFont();
    });
    bar->adjustSize();
    // Above the editor, or below it at the top of the page.
    int y = editorRect.top() - bar->height() - 2;
    if (y < 0)
        y = editorRect.bottom() + 3;
    const int x = std::clamp(editorRect.left(), 0, std::max(0, m_host->width() - bar->width()));
    bar->move(x, y);
    bar->show();
    bar->raise();
    m_bar = bar;
}

void VectTextEditor::fitLineToText(QLineEdit *line) {
    if (line != m_editor.data())
        return;
    const int wanted = QFontMetrics(line->font()).horizontalAdvance(line->text()) + 24;
    const int room = std::max(60, m_host->width() - line->x());
    if (line->width() < wanted)
        line->resize(std::min(wanted, room), line->height());
}

void VectTextEditor::showFont() {
    if (!m_editor)
        return;
    m_editor->setFont(textFont(m_fontName, m_fontHeight, m_fontStyles));
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Text, swToQColor(m_color));
    m_editor->setPalette(pal);
    // A larger font needs a taller and wider line.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data())) {
        const int lineHeight = QFontMetrics(m_editor->font()).height() + 8;
        if (m_editor->height() < lineHeight)
            m_editor->resize(m_editor->width(), lineHeight);
        fitLineToText(line);
    }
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
    const bool withFont = !m_bar.isNull();
    const QString fontName = m_fontName;
    const int fontHeight = m_fontHeight;
    const quint8 fontStyles = m_fontStyles;
    const SwColor color = m_color;
    close();
    if (m_layer->isValidHandle(h)) {
        // The first text of a new object belongs to the step that made it, as long as no
        // other step came in between; otherwise it is a step of its own. Unchanged text
        // and font make no step at all.
        VectorLayer::Step step(m_layer);
        if (m_isNew)
            m_layer->amendStep(m_openSerial);
        m_layer->updateObject(h, [&](VectObject &o) {
            o.text = text;
            if (withFont) {
                o.fontName = fontName;
                o.fontHeight = fontHeight;
                o.fontStyles = fontStyles;
                o.penColor = color;
            }
        });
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
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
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
