#pragma once
// The icon inside a drop target. It takes no drag and no click itself: every mouse event and
// every drag goes through to the view beneath.

#include <QImage>
#include <QWidget>

class undragTypesImgV : public QWidget {
    Q_OBJECT
public:
    explicit undragTypesImgV(QWidget* parent = nullptr);

    // A template image: only its alpha counts; it is drawn in the palette's text colour.
    void setTemplateImage(const QImage& image);
    QImage image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
