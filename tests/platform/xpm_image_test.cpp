// Our XPM reader against Qt's on the program's own images, and the XPMs it leaves to Qt.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/xpm_image.h"

#include "resources/cursor_200.xpm"
#include "resources/icon_2.xpm"

namespace {

// Ours as Qt holds an image: the pixels copied, so the image outlives what was read.
QImage XpmImageOf(const char* const* ppszXpm)
{
    XpmImage image = ReadXpm(ppszXpm);
    // An empty pixel list is how ReadXpm declines an XPM; the null image passes that on to the
    // caller's isNull check.
    if (image.pixels.empty())
        return QImage();
    // This constructor takes no row length, so Qt expects rows padded to four bytes. At four bytes
    // a pixel they need no padding.
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.nWidth, image.nHeight,
                  QImage::Format_ARGB32)
        .copy();
}

// A failed ASSERT leaves only this helper, so the caller still goes on to its next image.
void ExpectSameAsQt(const char* const* ppszXpm)
{
    const QImage ours = XpmImageOf(ppszXpm);
    // Qt may hold an XPM of few colours as an indexed image; converting puts both sides in one
    // format.
    const QImage qts = QImage(ppszXpm).convertToFormat(QImage::Format_ARGB32);
    // Checked first: two null images would have equal sizes and no pixels to compare, and so would
    // pass.
    ASSERT_FALSE(ours.isNull());
    ASSERT_EQ(ours.size(), qts.size());
    for (int y = 0; y < qts.height(); ++y)
        for (int x = 0; x < qts.width(); ++x)
            ASSERT_EQ(ours.pixel(x, y), qts.pixel(x, y)) << "at " << x << "," << y;
}

TEST(XpmImage, ReadsTheProgramsImagesAsQtDoes)
{
    ExpectSameAsQt(icon_2_xpm);
    ExpectSameAsQt(cursor_200_xpm);
    // Three pixels by one, two colours, one character a pixel. The space is itself a colour key,
    // so the row reads transparent, AB0CD1, transparent.
    const char* const transparentAndMixedCase[] = {"3 1 2 1", "  c None", "x c #aB0cD1", " x "};
    ExpectSameAsQt(transparentAndMixedCase);
}

TEST(XpmImage, LeavesOtherKindsToQt)
{
    const char* const twoCharsAPixel[] = {"1 1 1 2", "ab c #FF0000", "ab"};
    const char* const namedColour[] = {"1 1 1 1", "a c red", "a"};
    const char* const symbolicColour[] = {"1 1 1 1", "a s mask c None", "a"};
    const char* const shortRow[] = {"2 1 1 1", "a c #FF0000", "a"};
    const char* const longRow[] = {"1 1 1 1", "a c #FF0000", "aa"};
    const char* const unknownPixel[] = {"1 1 1 1", "a c #FF0000", "b"};
    const char* const badHex[] = {"1 1 1 1", "a c #FF00G0", "a"};
    const char* const fiveNumbers[] = {"1 1 1 1 0", "a c #FF0000", "a"};
    const char* const trailingWord[] = {"1 1 1 1 XPMEXT", "a c #FF0000", "a"};
    const char* const noPixels[] = {"0 1 1 1", "a c #FF0000", ""};
    const char* const negative[] = {"-1 1 1 1", "a c #FF0000", "a"};
    const char* const tooWide[] = {"99999999999 1 1 1", "a c #FF0000", "a"};
    const char* const* apXpms[] = {twoCharsAPixel, namedColour,  symbolicColour, shortRow,
                                   longRow,        unknownPixel, badHex,         fiveNumbers,
                                   trailingWord,   noPixels,     negative,       tooWide};
    // The failure message reads the first two strings, so a null pointer cannot join this table
    // and is tested after it.
    for (const char* const* ppszXpm : apXpms)
        EXPECT_TRUE(ReadXpm(ppszXpm).pixels.empty()) << ppszXpm[0] << " / " << ppszXpm[1];
    EXPECT_TRUE(ReadXpm(nullptr).pixels.empty());
}

TEST(XpmImage, HotSpotFromTheFirstLine)
{
    int x = -1, y = -1;
    EXPECT_TRUE(XpmHotSpot(cursor_200_xpm, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);
    const char* const withoutHotSpot[] = {"2 2 1 1", ". c #FF0000", "..", ".."};
    EXPECT_FALSE(XpmHotSpot(withoutHotSpot, x, y));
    // A fifth number alone gives half a hot spot, x without y, and is refused.
    const char* const broken[] = {"2 2 1 1 5", ". c #FF0000", "..", ".."};
    EXPECT_FALSE(XpmHotSpot(broken, x, y));
}

} // namespace
