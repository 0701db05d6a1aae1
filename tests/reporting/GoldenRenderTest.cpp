#include "GoldenReport.h"

using namespace report;
using golden::GoldenRender;
using golden::differingPixels;
using golden::expectMatchesGolden;
using golden::kAllowedShare;

TEST_F(GoldenRender, ThreePagesAt96DotsPerInchMatchTheirGoldenImages)
{
    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->pages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        expectMatchesGolden(renderPage(*prepared, i), QStringLiteral("sales-page%1.png").arg(i + 1));
}

TEST_F(GoldenRender, AFinerDeviceDrawsTheSamePage)
{
    // Texts break and stand alike on every device: twice the resolution is the same page.
    // Edges smooth differently at each resolution, so both are compared at a quarter of the size.
    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    const QImage page = renderPage(*prepared, 0);
    const QImage fine = renderPage(*prepared, 0, 192);
    ASSERT_NEAR(fine.width(), 2 * page.width(), 1);
    ASSERT_NEAR(fine.height(), 2 * page.height(), 1);
    const QSize quarter = page.size() / 4;
    EXPECT_LE(differingPixels(fine.scaled(quarter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                              page.scaled(quarter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              kAllowedShare * quarter.width() * quarter.height());
}
