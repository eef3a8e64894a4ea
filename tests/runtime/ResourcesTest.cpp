/*
 * Pictures are registered as named factories and followed through being made, released, restored
 * and dropped. The fixture counts the makings and stamps the count into the pixels, so a test can
 * tell a fresh picture from a reused one. Resources finds a picture again while someone holds it,
 * but does not keep it alive. Releasing empties the pixels of a picture it made, and restoring
 * runs the factory again to refill the same object.
 */
#include <gtest/gtest.h>
#include <memory>

#include "runtime/Resources.h"

namespace ludo {
namespace {

// A 2 x 1 picture whose pixels tell which making of it they come from.
PicturePtr Made(const std::string& name, std::uint8_t making) {
  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = 2;
  picture->height = 1;
  // Two pixels of four bytes each, with the making in the first byte of both.
  picture->rgba = {making, 1, 2, 255, making, 3, 4, 128};
  picture->revision = 1;
  return picture;
}

class PictureLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count goes up before the picture is made, so the first one carries 1.
    resources.AddPicture("Art/Board", [this] { return Made("Art/Board", static_cast<std::uint8_t>(++makings)); });
  }

  Resources resources;
  int makings = 0;
};

TEST_F(PictureLifetime, ReleasedPixelsAreMadeAgainIntoTheSamePicture) {
  const PicturePtr board = resources.GetPicture("Art/Board");
  ASSERT_NE(board, nullptr);
  const std::vector<std::uint8_t> original = board->rgba;

  EXPECT_TRUE(resources.ReleasePixels(board));
  EXPECT_TRUE(board->rgba.empty());
  EXPECT_EQ(board->width, 2) << "the size stays for layout";
  EXPECT_EQ(resources.GetPicture("Art/Board"), board) << "asking again does not make a second picture";
  EXPECT_FALSE(resources.ReleasePixels(board)) << "nothing left to release";

  ASSERT_TRUE(resources.RestorePixels(board));
  EXPECT_EQ(makings, 2);
  // The 2 in each pixel shows that the bytes come from the second run of the factory, although the
  // object is still the first one.
  EXPECT_EQ(board->rgba, (std::vector<std::uint8_t>{2, 1, 2, 255, 2, 3, 4, 128}));
  EXPECT_EQ(board->rgba.size(), original.size());
  EXPECT_TRUE(resources.RestorePixels(board));
  EXPECT_EQ(makings, 2) << "a picture that has its pixels is not made again";
}

TEST_F(PictureLifetime, APictureIsKeptOnlyWhileSomeoneHoldsIt) {
  PicturePtr board = resources.GetPicture("Art/Board");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(resources.GetPicture("Art/Board"), board) << "held: the same picture, not made again";
  EXPECT_EQ(resources.GetMadePicture("Art/Board"), board);
  EXPECT_EQ(makings, 1);

  // This was the last holder, so the picture is freed at once and the name has to be made again
  // when next asked for.
  board.reset();
  EXPECT_EQ(resources.GetMadePicture("Art/Board"), nullptr) << "nobody holds it, so it is gone";
  EXPECT_EQ(makings, 1) << "looking without asking makes nothing";
  const PicturePtr again = resources.GetPicture("Art/Board");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(makings, 2);
  EXPECT_EQ(again->rgba[0], 2) << "made anew by its factory";
  EXPECT_TRUE(resources.ReleasePixels(again)) << "the new one is the resources' own";
  EXPECT_TRUE(resources.RestorePixels(again));

  EXPECT_EQ(resources.GetMadePicture("Art/Unknown"), nullptr);
  EXPECT_EQ(resources.GetPicture("Art/Unknown"), nullptr);
}

// A folder holds only the names under "folder/", in name order, and asking makes just those.
TEST_F(PictureLifetime, AFolderAnswersItsOwnPicturesInNameOrder) {
  // Red/1 is registered before Red/0 to show that the answer is sorted. RedGlow starts with the
  // same letters as Red but is a different folder.
  for (const char* name : {"Dice/Red/1", "Dice/Red/0", "Dice/RedGlow/0", "Dice/Blue/0"})
    resources.AddPicture(name, [this, name] { return Made(name, static_cast<std::uint8_t>(++makings)); });
  const auto names = [](const std::vector<PicturePtr>& pictures) {
    std::vector<std::string> out;
    for (const PicturePtr& picture : pictures) out.push_back(picture->name);
    return out;
  };
  const std::vector<PicturePtr> made = resources.GetPicturesIn("Dice/Red");
  EXPECT_EQ(names(made), (std::vector<std::string>{"Dice/Red/0", "Dice/Red/1"}));
  EXPECT_EQ(makings, 2);
  // A slash at the end of the folder name makes no difference.
  EXPECT_EQ(names(resources.GetPicturesIn("Dice/Red/")), names(made));
  EXPECT_TRUE(resources.GetPicturesIn("Dice/Green").empty());
}

TEST_F(PictureLifetime, PicturesItDidNotMakeKeepTheirPixels) {
  const PicturePtr stranger = Made("Art/Board", 9);  // same name, another object: e.g. a download
  const PicturePtr unnamed = Made("Avatars/42", 9);
  for (const PicturePtr& picture : {stranger, unnamed}) {
    // What counts is the object and not its name, so a picture called Art/Board from elsewhere is
    // refused. Its pixels could not be made again by the registered factory.
    EXPECT_FALSE(resources.ReleasePixels(picture)) << picture->name;
    EXPECT_EQ(picture->rgba.size(), 8u) << picture->name;
  }
  EXPECT_FALSE(resources.ReleasePixels(nullptr));
  EXPECT_FALSE(resources.RestorePixels(nullptr));
}

TEST_F(PictureLifetime, AFactoryThatCannotMakeItAgainLeavesItReleased) {
  // A factory handing out one kept result (as pictures made ahead on a worker are) or failing.
  const PicturePtr kept = Made("Art/Kept", 1);
  // The factory returns the very object whose pixels were released, so there is nothing to refill
  // it from.
  resources.AddPicture("Art/Kept", [kept] { return kept; });
  // The first call gives a picture and later ones give null.
  resources.AddPicture("Art/Once", [this] { return makings++ == 0 ? Made("Art/Once", 1) : nullptr; });
  resources.AddPicture("Art/Resized", [this] {
    PicturePtr made = Made("Art/Resized", 1);
    // From the second making on the width is 1 instead of 2, which no longer fits the picture that
    // was handed out.
    if (makings++ > 0) std::const_pointer_cast<Picture>(made)->width = 1;
    return made;
  });
  for (const char* name : {"Art/Kept", "Art/Once", "Art/Resized"}) {
    // Two of the factories tell their first call by this count, so it starts again for each name.
    makings = 0;
    const PicturePtr picture = resources.GetPicture(name);
    ASSERT_TRUE(resources.ReleasePixels(picture)) << name;
    EXPECT_FALSE(resources.RestorePixels(picture)) << name;
    EXPECT_TRUE(picture->rgba.empty()) << name;
  }
}

}  // namespace
}  // namespace ludo
