#pragma once

#include "platform/Picture.h"

#include <QPixmap>

class QLabel;

namespace platform::qt {

/// The size of a letter page's picture area and of the default picture.
inline constexpr int PICTURE_WIDTH = 224;
inline constexpr int PICTURE_HEIGHT = 179;

/// The default picture: a black field with "No Picture availible :(" in yellow
/// across its middle, PICTURE_WIDTH x PICTURE_HEIGHT.
QPixmap MakeDefaultPicture(const QFont& font);

/// A picture area on a QLabel of the area's size: pictures are drawn at natural
/// size from the top-left corner and clipped; the rest shows the background.
class QtPicture : public Picture {
public:
    /// `default_picture` is the label that holds the default picture (`Image000`).
    QtPicture(QLabel* label, const QLabel* default_picture);

    void LoadJpeg(const std::string& path) override;
    void ShowDefault() override;

private:
    QLabel* m_label;
    const QLabel* m_default_picture;
};

} // namespace platform::qt
