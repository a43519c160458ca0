// The peer for the screen picture: Qt's image reader asked for a picture at most SIDE pixels a
// side, which lets its JPEG reader scale while decoding. Prints the seconds from opening the file
// to the picture in memory.
// Usage: qt_scaled_reader INPUT SIDE

#include <QElapsedTimer>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT SIDE\n", argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    QImageReader reader(QString::fromUtf8(argv[1]));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    reader.setScaledSize(full.scaled(QSize(std::atoi(argv[2]), std::atoi(argv[2])), Qt::KeepAspectRatio));
    if (reader.read().isNull())
        return 1;
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}
