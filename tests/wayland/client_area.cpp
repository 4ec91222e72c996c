// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a window's client area under two window systems, and their
// comparison.
//   client_area grab <x11-window-id> <out.png>
//       saves what the X server shows of the window (needs DISPLAY); exit
//       status 4 while it is one colour all over (not painted yet)
//   client_area compare <client.png> <screenshot.png> <bound> [<diff.png>]
//       finds the client area in a screenshot of the whole screen and counts
//       the pixels that differ; exit status 0 when at most <bound> differ,
//       1 when more differ, 3 when the client area is not in the screenshot
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Match
{
    QPoint at;
    qint64 differing = -1;
    int largestChannelStep = 0;
};

int channelStep(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

Match compareAt(const QImage &client, const QImage &screen, QPoint at)
{
    Match match{at, 0, 0};
    for (int y = 0; y < client.height(); ++y) {
        const auto *want = reinterpret_cast<const QRgb *>(client.constScanLine(y));
        const auto *have = reinterpret_cast<const QRgb *>(screen.constScanLine(at.y() + y)) + at.x();
        for (int x = 0; x < client.width(); ++x) {
            const int step = channelStep(want[x], have[x]);
            if (step) {
                ++match.differing;
                match.largestChannelStep = std::max(match.largestChannelStep, step);
            }
        }
    }
    return match;
}

// The window may stand anywhere on the screen: the compositor places it.
// A sparse sample of the client's pixels rules out almost every place at
// once; the few left are compared whole, and the best one wins.
Match locate(const QImage &client, const QImage &screen)
{
    std::vector<QPoint> sample;
    for (int y = 0; y < client.height(); y += 17)
        for (int x = 0; x < client.width(); x += 13)
            sample.emplace_back(x, y);
    const int tolerated = int(sample.size() / 10);

    Match best;
    for (int top = 0; top + client.height() <= screen.height(); ++top) {
        for (int left = 0; left + client.width() <= screen.width(); ++left) {
            int misses = 0;
            for (const QPoint &p : sample) {
                if (client.pixel(p) != screen.pixel(left + p.x(), top + p.y()) && ++misses > tolerated)
                    break;
            }
            if (misses > tolerated)
                continue;
            const Match candidate = compareAt(client, screen, QPoint(left, top));
            if (best.differing < 0 || candidate.differing < best.differing)
                best = candidate;
        }
    }
    return best;
}

int grab(const char *windowId, const char *out)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(WId(std::strtoull(windowId, nullptr, 0))) : QPixmap();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "could not take a picture of window %s\n", windowId);
        return 2;
    }
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return 0;
    return 4;
}

int compare(const char *clientFile, const char *screenFile, long bound, const char *diffFile)
{
    const QImage client = QImage(QString::fromLocal8Bit(clientFile)).convertToFormat(QImage::Format_RGB32);
    const QImage screen = QImage(QString::fromLocal8Bit(screenFile)).convertToFormat(QImage::Format_RGB32);
    if (client.isNull() || screen.isNull()) {
        std::fprintf(stderr, "could not read %s or %s\n", clientFile, screenFile);
        return 2;
    }
    const Match match = locate(client, screen);
    if (match.differing < 0) {
        std::printf("client area %dx%d not found in the %dx%d screenshot\n", client.width(), client.height(),
                    screen.width(), screen.height());
        return 3;
    }
    std::printf("client area %dx%d at %d,%d: %lld of %lld pixels differ (bound %ld), largest channel step %d\n",
                client.width(), client.height(), match.at.x(), match.at.y(), qlonglong(match.differing),
                qlonglong(client.width()) * client.height(), bound, match.largestChannelStep);
    if (diffFile) {
        // Differing pixels in red over a pale copy of the client area.
        QImage diff(client.size(), QImage::Format_RGB32);
        for (int y = 0; y < client.height(); ++y) {
            for (int x = 0; x < client.width(); ++x) {
                const QRgb want = client.pixel(x, y);
                const bool differs = want != screen.pixel(match.at.x() + x, match.at.y() + y);
                const int grey = 192 + qGray(want) / 4;
                diff.setPixel(x, y, differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
            }
        }
        diff.save(QString::fromLocal8Bit(diffFile));
    }
    return match.differing <= bound ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "grab" && argc == 4) {
        QGuiApplication app(argc, argv);
        return grab(argv[2], argv[3]);
    }
    if (mode == "compare" && (argc == 5 || argc == 6))
        return compare(argv[2], argv[3], std::strtol(argv[4], nullptr, 10), argc == 6 ? argv[5] : nullptr);
    std::fprintf(stderr,
                 "usage: %s grab <x11-window-id> <out.png>\n"
                 "       %s compare <client.png> <screenshot.png> <bound> [<diff.png>]\n",
                 argv[0], argv[0]);
    return 2;
}
