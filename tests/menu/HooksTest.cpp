// One installed object per piece, whichever folder's hook header a caller reaches it through.
#include "level/LevelHooks.h"
#include "progress/ProgressHooks.h"
#include "vehicle/DriveHooks.h"

#include <gtest/gtest.h>

namespace
{
using namespace kerbside;

struct RecordingAds : AdsManagerHook
{
    int videos = 0;
    int optionAtVideo = 0;
    void ShowRewardedAd() override
    {
        ++videos;
        optionAtVideo = Option;
    }
};

struct CountingRanks : RankShowerHook
{
    int laidOut = 0;
    void SetRankPanel() override { ++laidOut; }
};

TEST(HooksTest, TheAdManagerTheLevelInstallsIsTheOneTheControlsReach)
{
    RecordingAds ads;
    DriveHooks::ShowRewardedAd(6); // nothing installed: nothing happens
    LevelHooks::InstallAdsManager(&ads);
    EXPECT_EQ(DriveHooks::ads, &ads);
    DriveHooks::ShowRewardedAd(6);
    EXPECT_EQ(ads.videos, 1);
    EXPECT_EQ(ads.optionAtVideo, 6); // the reward kind is set before the video is asked for
    EXPECT_EQ(&LevelHooks::AdsManager(), &ads);

    // A leaving owner only removes itself.
    RecordingAds newer;
    LevelHooks::InstallAdsManager(&newer);
    LevelHooks::Uninstall(&ads);
    EXPECT_EQ(&LevelHooks::AdsManager(), &newer);
    LevelHooks::Uninstall(&newer);
    EXPECT_EQ(DriveHooks::ads, nullptr);
    LevelHooks::AdsManager().ShowRewardedAd(); // the default does nothing
}

TEST(HooksTest, TheRankShowerIsOneObjectForTheLevelAndTheRanks)
{
    CountingRanks ranks;
    LevelHooks::InstallRankShower(&ranks);
    ProgressHooks::RankShower().SetRankPanel();
    LevelHooks::RankShower().SetRankPanel();
    EXPECT_EQ(ranks.laidOut, 2);
    ProgressHooks::Uninstall(&ranks);
    LevelHooks::RankShower().SetRankPanel();
    EXPECT_EQ(ranks.laidOut, 2);
}

} // namespace
