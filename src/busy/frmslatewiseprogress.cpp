/*
 * Builds the busy window as a black, frameless, always-on-top tool window holding one fixed-size
 * main panel. Inside it sits a frame panel with a bold header label, a label that shows a QMovie
 * clip, and a footer message label. Neither panel paints itself: the window's eventFilter catches
 * their paint events and draws the fill, the header gradient, the footer strip and the gray
 * border. The packed clip resource is read into kxStorage during construction. PlayAnimation
 * points the one shared QMovie at a clip file, sizes the clip label to the first frame and starts
 * it; ClearAnimation detaches and empties the movie before each new clip and on destruction.
 */
#include "frmslatewiseprogress.h"

#include "busyclips.h"
#include "kxstorageerror.h"
#include "swcolor.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMovie>
#include <QPainter>

namespace {

// The window as designed, and the panel's place in it.
constexpr int DesignWidth = 432;
constexpr int DesignHeight = 263;
// DesignLeft and DesignTop are the main panel's top-left corner in the 432 x 263 design;
// PanelBoundsIn uses them to keep the panel's relative place in other window sizes.
constexpr int DesignLeft = 77;
constexpr int DesignTop = 56;

// Each colour is an SwColor integer, converted with swToQColor wherever it is used.
constexpr SwColor PanelColor = 15132390;
constexpr SwColor HeaderColorFrom = 180360;
constexpr SwColor HeaderColorTo = 3469517;
constexpr SwColor Gray = 0x808080;
constexpr SwColor Silver = 0xC0C0C0;
constexpr SwColor White = 0xFFFFFF;

// Inside pnlAnimation (278 x 116, a 1-pixel frame around it).
constexpr int HeaderHeight = 21;
// The footer's top StripHeight pixels hold a silver-to-white gradient, and lblProgressInfo fills
// the remaining 26 - 9 = 17 pixels below it.
constexpr int FooterHeight = 26;
constexpr int StripHeight = 9;
// This is only the clip label's starting size; PlayAnimation resizes the label to the first frame
// of each clip.
constexpr int AnimationWidth = 272;
constexpr int AnimationHeight = 60;

} // namespace

TfrmSlatewiseProgress::TfrmSlatewiseProgress(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName("frmSlatewiseProgress");
    setWindowTitle(QStringLiteral("Slatewise - Please wait"));
    // The window appears without taking focus away from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    // The black window palette is what shows around the main panel.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setGeometry(0, 0, DesignWidth, DesignHeight);

    pnlProgressMain = new QWidget(this);
    pnlProgressMain->setObjectName("pnlProgressMain");
    pnlProgressMain->setGeometry(DesignLeft, DesignTop, PanelWidth, PanelHeight);
    // The panel is a plain QWidget, so its painting is done in eventFilter instead of in a
    // subclass.
    pnlProgressMain->installEventFilter(this);

    // Border width 1: the frame panel sits one pixel inside the main panel.
    pnlAnimation = new QWidget(pnlProgressMain);
    pnlAnimation->setObjectName("pnlAnimation");
    // The frame panel is 278 x 116, one pixel inside the main panel on every side.
    pnlAnimation->setGeometry(1, 1, PanelWidth - 2, PanelHeight - 2);
    pnlAnimation->installEventFilter(this);
    // This is the width inside the frame panel's own 1-pixel drawn border: 278 - 2 = 276.
    const int inner = pnlAnimation->width() - 2;

    lblHeader = new QLabel(QStringLiteral("Slatewise - Please wait"), pnlAnimation);
    lblHeader->setObjectName("lblHeader");
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    QPalette headerText = lblHeader->palette();
    headerText.setColor(QPalette::WindowText, Qt::white);
    lblHeader->setPalette(headerText);
    // The header text starts 8 pixels inside the border and is 276 - 16 = 260 wide. Its height of
    // 20 keeps it off the white line that paintAnimationPanel draws at y 21.
    lblHeader->setGeometry(1 + 8, 1, inner - 16, HeaderHeight - 1);
    lblHeader->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    animProgress = new QLabel(pnlAnimation);
    animProgress->setObjectName("animProgress");
    animProgress->setAutoFillBackground(true);
    QPalette animBack = animProgress->palette();
    animBack.setColor(QPalette::Window, swToQColor(PanelColor));
    animProgress->setPalette(animBack);
    animProgress->setAlignment(Qt::AlignCenter);
    // The starting place centres the 272-pixel label, (278 - 272) / 2 = 3, and puts it 3 pixels
    // below the header, at y 1 + 21 + 3 = 25.
    animProgress->setGeometry((pnlAnimation->width() - AnimationWidth) / 2, 1 + HeaderHeight + 3,
                              AnimationWidth, AnimationHeight);

    // footerTop = 116 - 1 - 26 = 89, the same top edge as the footer rectangle drawn in
    // paintAnimationPanel.
    const int footerTop = pnlAnimation->height() - 1 - FooterHeight;
    lblProgressInfo = new QLabel(pnlAnimation);
    lblProgressInfo->setObjectName("lblProgressInfo");
    QPalette infoText = lblProgressInfo->palette();
    infoText.setColor(QPalette::WindowText, Qt::black);
    lblProgressInfo->setPalette(infoText);
    lblProgressInfo->setAlignment(Qt::AlignCenter);
    // The message label sits below the 9-pixel strip at y 98, is 17 pixels high, and is inset 6
    // pixels from the border on each side.
    lblProgressInfo->setGeometry(1 + 6, footerTop + StripHeight, inner - 12, FooterHeight - StripHeight);

    movie = new QMovie(this);
    // Keeping every decoded frame lets the clip be rewound and replayed from memory.
    movie->setCacheMode(QMovie::CacheAll);
    // A clip that does not loop by itself is started again.
    connect(movie, &QMovie::finished, movie, [this] {
        // The restart happens only while a usable clip file is set, so a movie emptied by
        // ClearAnimation is not started again.
        if (movie->isValid() && !movie->fileName().isEmpty())
            movie->start();
    });

    try {
        // ReadResource changes nothing when it throws, so on a bad resource kxStorage stays as it
        // was constructed.
        kxStorage.ReadResource(busyClipsResource());
    } catch (const EkxStorageError &) {
        // Without clips the window still shows its message.
    }
}

TfrmSlatewiseProgress::~TfrmSlatewiseProgress() {
    // The movie is stopped and detached from the label while both still exist; QObject ownership
    // deletes them and the child widgets afterwards.
    ClearAnimation();
}

// Example: cx = (77 + 140) / 432 and cy = (56 + 59) / 263. For an 864 x 526 window, left = 864 *
// 217 / 432 - 140 = 294 and top = 526 * 115 / 263 - 59 = 171. The size stays 280 x 118.
QRect TfrmSlatewiseProgress::PanelBoundsIn(const QSize &windowSize) {
    // The panel's centre keeps its fraction of the window's width and height.
    const double cx = (DesignLeft + PanelWidth / 2.0) / DesignWidth;
    const double cy = (DesignTop + PanelHeight / 2.0) / DesignHeight;
    const int left = qRound(windowSize.width() * cx - PanelWidth / 2.0);
    const int top = qRound(windowSize.height() * cy - PanelHeight / 2.0);
    return QRect(left, top, PanelWidth, PanelHeight);
}

// Steps run in order: stop, detach from the label, then clear the file name, which the finished
// handler checks before it restarts.
void TfrmSlatewiseProgress::ClearAnimation() {
    movie->stop();
    animProgress->setMovie(nullptr);
    movie->setFileName(QString());
}

bool TfrmSlatewiseProgress::PlayAnimation(const QString &fileName) {
    ClearAnimation();
    movie->setFileName(fileName);
    // A file QMovie cannot read, or whose first frame cannot be decoded, is rejected and the movie
    // is left cleared. The first frame also supplies the clip's size.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) {
        ClearAnimation();
        return false;
    }
    const QSize clip = movie->currentImage().size();
    const int middleTop = 1 + HeaderHeight;
    // The middle band runs from y 22 and is 116 - 1 - 26 - 22 = 67 pixels high. A 60-pixel clip is
    // centred at 22 + 3 = 25; qMax pins a taller clip to the top of the band.
    const int middleHeight = pnlAnimation->height() - 1 - FooterHeight - middleTop;
    animProgress->resize(clip);
    animProgress->move((pnlAnimation->width() - animProgress->width()) / 2,
                       middleTop + qMax(0, (middleHeight - clip.height()) / 2));
    animProgress->setMovie(movie);
    animProgress->show();
    movie->start();
    return true;
}

// Paint events of the two panels are consumed here; every other event gets the default handling.
bool TfrmSlatewiseProgress::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        if (watched == pnlProgressMain) {
            // The temporary painter fills the whole main panel; only its 1-pixel rim outside
            // pnlAnimation stays visible in this colour.
            QPainter(pnlProgressMain).fillRect(pnlProgressMain->rect(), swToQColor(PanelColor));
            return true;
        }
        if (watched == pnlAnimation) {
            paintAnimationPanel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmSlatewiseProgress::paintAnimationPanel() {
    QPainter p(pnlAnimation);
    const int w = pnlAnimation->width();
    const int h = pnlAnimation->height();
    p.fillRect(0, 0, w, h, swToQColor(PanelColor));

    // The header fills y 1 to 21 inside the border with a top-to-bottom gradient, and its last row
    // is then overdrawn with a white line.
    const QRect header(1, 1, w - 2, HeaderHeight);
    QLinearGradient headerFill(header.topLeft(), header.bottomLeft());
    headerFill.setColorAt(0, swToQColor(HeaderColorFrom));
    headerFill.setColorAt(1, swToQColor(HeaderColorTo));
    p.fillRect(header, headerFill);
    p.fillRect(header.left(), header.bottom(), header.width(), 1, swToQColor(White));

    // The footer is the bottom 26 pixels inside the border, in white, topped by a 9-pixel
    // silver-to-white strip whose first row is a gray line.
    const QRect footer(1, h - 1 - FooterHeight, w - 2, FooterHeight);
    p.fillRect(footer, swToQColor(White));
    const QRect strip(footer.left(), footer.top(), footer.width(), StripHeight);
    QLinearGradient stripFill(strip.topLeft(), strip.bottomLeft());
    stripFill.setColorAt(0, swToQColor(Silver));
    stripFill.setColorAt(1, swToQColor(White));
    p.fillRect(strip, stripFill);
    p.fillRect(strip.left(), strip.top(), strip.width(), 1, swToQColor(Gray));

    // The gray outline is drawn last so it covers the outermost pixels; w - 1 and h - 1 keep the
    // pen inside the widget.
    p.setPen(swToQColor(Gray));
    p.drawRect(0, 0, w - 1, h - 1);
}
