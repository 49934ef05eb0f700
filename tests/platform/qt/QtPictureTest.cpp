/*
 * Checks the default picture drawn by MakeDefaultPicture and the QtPicture adapter that loads JPEG
 * files into a label. CountYellow measures the lettering by colour thresholds, which lets the
 * first test require yellow only in a horizontal band. The second test loads a large, a small and
 * a broken file in turn, then switches back to the default label's picture.
 */
#include "platform/qt/QtPicture.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestPrograms.h"
#include "tests/support/TempFolder.h"

#include <QFont>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::qt::PICTURE_HEIGHT;
using platform::qt::PICTURE_WIDTH;
using testing_support::MakeJpeg;
using testing_support::TempFolder;

namespace {

// Yellow, allowing for the smoothed edges of the letters.
int CountYellow(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Red and green above 150 with blue under 60 count as yellow. Pixels where a letter
            // blends into black fall outside this and are not counted. The bool adds 0 or 1.
            count += qRed(pixel) > 150 && qGreen(pixel) > 150 && qBlue(pixel) < 60;
        }
    return count;
}

} // namespace

TEST(QtPictureTest, DefaultPictureIsBlackWithYellowWordsAcrossItsMiddle)
{
    testing_support::TestApplication();
    const QImage image = platform::qt::MakeDefaultPicture(QFont()).toImage();
    ASSERT_EQ(image.size(), QSize(PICTURE_WIDTH, PICTURE_HEIGHT));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(PICTURE_WIDTH - 1, PICTURE_HEIGHT - 1), qRgb(0, 0, 0));
    // The strip above starting row 70 and the strip from row 110 down must hold no yellow at all.
    // Only the band between them may hold letters.
    EXPECT_EQ(CountYellow(image.copy(0, 0, PICTURE_WIDTH, 70)), 0);
    EXPECT_EQ(CountYellow(image.copy(0, 110, PICTURE_WIDTH, 69)), 0);
    EXPECT_GT(CountYellow(image.copy(0, 70, PICTURE_WIDTH, 40)), 100);
}

TEST(QtPictureTest, DrawsAtNaturalSizeClippedAndKeepsItsPictureOnError)
{
    testing_support::TestApplication();
    TempFolder folder;
    MakeJpeg(folder.Path() + "large.jpg", 320, 256);
    MakeJpeg(folder.Path() + "small.jpg", 100, 80);
    testing_support::WriteFile(folder.Path() + "bad.jpg", "not a picture");

    QWidget page;
    auto* default_label = new QLabel(&page);
    default_label->setPixmap(platform::qt::MakeDefaultPicture(page.font()));
    auto* label = new QLabel(&page);
    label->setGeometry(406, 1, PICTURE_WIDTH, PICTURE_HEIGHT);
    platform::qt::QtPicture picture(label, default_label);
    // Top-left alignment without scaled contents keeps a picture at its natural size, anchored in
    // the corner.
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(label->hasScaledContents());

    picture.LoadJpeg(folder.Path() + "large.jpg");
    QImage shown = label->pixmap().toImage();
    // The 320x256 image is shown at exactly the picture size. The colours are then checked near
    // both corners of what is shown.
    ASSERT_EQ(shown.size(), QSize(PICTURE_WIDTH, PICTURE_HEIGHT));
    EXPECT_GT(qRed(shown.pixel(4, 4)), 200);
    EXPECT_GT(qBlue(shown.pixel(PICTURE_WIDTH - 8, PICTURE_HEIGHT - 8)), 200);

    picture.LoadJpeg(folder.Path() + "small.jpg");
    // A smaller image is not stretched to fill the label.
    EXPECT_EQ(label->pixmap().size(), QSize(100, 80));

    // The cache key identifies the pixmap itself. An equal key after the throw shows the label
    // still holds the very same pixmap.
    const qint64 before = label->pixmap().cacheKey();
    EXPECT_THROW(picture.LoadJpeg(folder.Path() + "bad.jpg"), std::runtime_error);
    EXPECT_EQ(label->pixmap().cacheKey(), before);

    picture.ShowDefault();
    // Compared as images, because the two labels hold separate pixmaps.
    EXPECT_EQ(label->pixmap().toImage(), default_label->pixmap().toImage());
}
