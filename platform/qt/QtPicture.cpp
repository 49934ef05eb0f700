/*
 * Draws the default picture and shows either a JPEG or that default in a label. The decoder, given
 * the label's size, returns packed RGB bytes, which are copied into a QImage and set as the
 * label's pixmap.
 */
#include "platform/qt/QtPicture.h"

#include "platform/linux/JpegDecoder.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstring>

namespace platform::qt {

QPixmap MakeDefaultPicture(const QFont& font)
{
    QPixmap picture(PICTURE_WIDTH, PICTURE_HEIGHT);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::yellow);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("No Picture availible :("));
    return picture;
}

QtPicture::QtPicture(QLabel* label, const QLabel* default_picture)
    : m_label(label)
    , m_default_picture(default_picture)
{
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setScaledContents(false);
}

void QtPicture::LoadJpeg(const std::string& path)
{
    const linux_desktop::RgbPicture picture = linux_desktop::DecodeJpeg(path, m_label->width(), m_label->height());
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    // QImage rows may be padded past width * 3 bytes, so each packed row is copied to its own scan
    // line rather than in one block.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3,
            static_cast<std::size_t>(picture.width) * 3);
    m_label->setPixmap(QPixmap::fromImage(image));
}

void QtPicture::ShowDefault()
{
    // The default picture is read from its holding label on each call.
    m_label->setPixmap(m_default_picture->pixmap());
}

} // namespace platform::qt
