// The option binding, once for every toolkit: a user's change reaches the option set, and every
// change the set reports reaches the control it belongs to.
#include "optionbinding.h"
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vodavav {
namespace {

// Records what the toolkit was asked to show.
class RecordingControls final : public OptionControls {
public:
    void showValue(Id id, int value) override {
        shown.push_back(std::string(descriptor(id).name) + "=" + std::to_string(value));
    }
    void showEnabled(Id id, bool enabled) override {
        shown.push_back(std::string(descriptor(id).name) + (enabled ? " on" : " off"));
    }
    void showLabel(Id id, const std::string& text) override {
        shown.push_back(std::string(descriptor(id).name) + " label " + text);
    }
    std::vector<std::string> take() { return std::exchange(shown, {}); }

    std::vector<std::string> shown;
};

class OptionBindingTest : public ::testing::Test {
protected:
    OptionBindingTest() {
        for (std::size_t i = 0; i < kControlCount; ++i) {
            binding.bind(static_cast<Id>(i));
        }
        controls.take();
    }

    OptionSet options;
    RecordingControls controls;
    OptionBinding binding{options, controls};
};

TEST(OptionBinding, BindingShowsTheValueTheEnabledFlagAndTheLabel) {
    OptionSet options;
    RecordingControls controls;
    OptionBinding binding(options, controls);
    binding.bind(Id::cbSNESPort);
    binding.bind(Id::tbFrameSkip);
    EXPECT_EQ(controls.take(),
              (std::vector<std::string>{"cbSNESPort=-1", "cbSNESPort off", "tbFrameSkip=0",
                                        "tbFrameSkip on",
                                        "tbFrameSkip label " + options.frameSkipLabel()}));
    // An option whose control is not bound shows nowhere.
    options.setValue(Id::chSound, 0);
    EXPECT_TRUE(controls.take().empty());
}

TEST_F(OptionBindingTest, UserChangesRunTheirReactionsAndEveryChangeIsShown) {
    struct Case {
        Id id;
        int value;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases{
        // Border effects force palette effects and line-by-line video.
        {Id::chBorderRaster, 1, {"chPalRaster=1", "rgVideoMode=1", "chBorderRaster=1"}},
        // A radio group clamps what it is given; the control shows what the set holds.
        {Id::rgVsync, 7, {"rgVsync=2", "rgVsync=2"}},
        {Id::chEnableComms,
         1,
         {"chEnableComms=1", "rgClientServer on", "cbCommPort on", "chEnableComms=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(descriptor(c.id).name);
        binding.userChanged(c.id, c.value);
        const std::vector<std::string> shown = controls.take();
        for (const std::string& expected : c.shown) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << expected;
        }
        EXPECT_EQ(shown.back(), c.shown.back());
    }
}

TEST_F(OptionBindingTest, TheSliderMovesItsLabelAndTheFilterMovesTheList) {
    int filterChanges = 0;
    binding.onFilterChange([&] { ++filterChanges; });
    binding.userChanged(Id::tbFrameSkip, 3);
    const std::vector<std::string> shown = controls.take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "tbFrameSkip=3");
    EXPECT_EQ(
        std::count_if(shown.begin(), shown.end(),
                      [](const std::string& s) { return s.starts_with("tbFrameSkip label"); }),
        1);
    EXPECT_EQ(filterChanges, 0);
    binding.userChanged(Id::cbFilter, 2);
    EXPECT_EQ(filterChanges, 1);
    EXPECT_EQ(options.value(Id::cbFilter), 2);
}

} // namespace
} // namespace vodavav
