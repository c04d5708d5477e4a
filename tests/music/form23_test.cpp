// The generator window: its controls and their start values, the device list and handle, and
// the mirror between the controls and the engine.
#include <gtest/gtest.h>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "music/engine.h"
#include "music/form23.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/fake_midi_out.h"
#include "support/own_process.h"
#include "ui/lg_menu.h"

namespace {

// The forms and the Unit23 and Lg2 globals outlive a single test, so each test gets a new fake
// device and whatever it changes has to be put back.
class Generator : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    auto fake = std::make_unique<support::FakeMidiOut>();
    // The pointer is taken before ownership moves to the platform; the fixture only borrows the
    // device.
    device = fake.get();
    platform::set_midi_out_for_test(std::move(fake));
    // Reconnecting must follow the swap, so that the handle belongs to the fake.
    Form23->ReconnectMIDI();
  }
  void TearDown() override {
    platform::set_midi_out_for_test(nullptr);
    Unit23::hmidi = -1;
    Lg2::midimenu.clear();
  }
  support::FakeMidiOut* device = nullptr;
};

TEST_F(Generator, ControlsStartWithTheirValues) {
  // In a process of its own: the window as made, not as the tests before left its controls.
  support::in_own_process([] {
    EXPECT_EQ(AnsiString(Form23->Caption).ToUtf8(), "Druvelmont's Vrib");
    EXPECT_EQ(Form23->ComboBox1->Items->Count, 128);
    EXPECT_EQ(AnsiString(Form23->ComboBox1->Items->Strings[25]).ToUtf8(), "25.  AcousticSteelGuitar");
    // No program is selected at the start, which -1 stands for.
    EXPECT_EQ(Form23->ComboBox1->ItemIndex, -1);
    EXPECT_EQ(Form23->SpinEdit1->Value, 250);
    EXPECT_EQ(Form23->SpinEdit5->Value, 8);
    EXPECT_EQ(Form23->TrackBar4->Position, 70);
    EXPECT_EQ(Form23->TrackBar2->Position, 127);
    EXPECT_TRUE(Form23->RadioButton[1]->Checked);
    EXPECT_EQ(AnsiString(Form23->RadioButton[21]->Caption).ToUtf8(), "тишина");
    EXPECT_EQ(AnsiString(Form23->drums[4]->Caption).ToUtf8(), "Рок 4 - Энергичный ритм");
    EXPECT_EQ(AnsiString(Form23->rag[11]->Caption).ToUtf8(), "Регги 11 африка");
    // Number 5 is the ending figure, which has a control of its own, drums5, so its place in the
    // array stays null.
    EXPECT_EQ(Form23->drums[5], nullptr);
    EXPECT_TRUE(Form23->drumCheckBox->Checked);
    EXPECT_TRUE(Form23->CheckBox1->Checked && Form23->CheckBox2->Checked && Form23->CheckBox11->Checked);
    EXPECT_EQ(Form23->ComboBox3->Items->Count, 6);
    EXPECT_TRUE(Form23->Button2->Enabled);
    EXPECT_FALSE(Form23->Button3->Enabled);
    EXPECT_FALSE(Form23->Timer1->Enabled);
    EXPECT_EQ(Form23->Timer2->Interval, 5000);
  });
}

TEST_F(Generator, DevicesAreListedAndSilencedThroughTheHandle) {
  device->names = {"first", std::string("a name much longer than thirty-two characters")};
  Form23->PrepareMidiOuts();
  ASSERT_EQ(Lg2::midimenu.size(), 2u);
  EXPECT_EQ(Lg2::midimenu[0].ToUtf8(), "0: first");
  // Device names are cut to 32 characters, not counting the index in front.
  EXPECT_EQ(Lg2::midimenu[1].ToUtf8(), "1: a name much longer than thirty-t");
  Form23->MIDIshutup();
  // All Notes Off goes to the three channels in use: 0 for the melody, 1 for the accompaniment and
  // 9 for the drums.
  EXPECT_EQ(device->sent, (std::vector<std::uint32_t>{0x7BB0, 0x7BB1, 0x7BB9}));

  device->names.clear();   // no device: an empty list and a silent handle
  Form23->PrepareMidiOuts();
  EXPECT_TRUE(Lg2::midimenu.empty());
  Form23->ReconnectMIDI();
  EXPECT_EQ(Unit23::hmidi, -1);
  // Earlier messages are dropped, so an empty log proves that the silent handle sent nothing.
  device->sent.clear();
  Form23->MIDIshutup();
  EXPECT_TRUE(device->sent.empty());
}

TEST_F(Generator, CommandsReachTheControls) {
  Form23->MakeCommand("SDS5:ST120:VVM80:SAS9:SMN3:P1100:SPN16");
  EXPECT_TRUE(Form23->drums5->Checked);
  EXPECT_EQ(Form23->SpinEdit1->Value, 120);
  // The step length has two mirrors, the spin edit and the timer interval, and both must follow
  // ST.
  EXPECT_EQ(Form23->Timer1->Interval, 120);
  EXPECT_EQ(AnsiString(Form23->Edit4->Text).ToUtf8(), "80");
  EXPECT_TRUE(Form23->RadioButton[9]->Checked);
  EXPECT_FALSE(Form23->RadioButton[1]->Checked);
  EXPECT_EQ(Form23->ComboBox1->ItemIndex, 3);
  EXPECT_TRUE(Form23->CheckBox8->Checked);
  // A given pattern ticks CheckBox8 and locks CheckBox7; the bare "P" below unlocks it again.
  EXPECT_FALSE(Form23->CheckBox7->Enabled);
  EXPECT_EQ(AnsiString(Form23->Edit2->Text).ToUtf8(), "16");
  // Besides testing the way back, this returns the shared window to its usual step length, style
  // and kit for later tests.
  Form23->MakeCommand("SDS3:P:VVM:SAS1:ST250:SPN0:SMN0");
  EXPECT_FALSE(Form23->drums5->Checked);
  EXPECT_TRUE(Form23->drums[3]->Checked);
  EXPECT_TRUE(Form23->CheckBox7->Enabled);
}

TEST_F(Generator, PlayingFromTheWindowStepsThroughTheSong) {
  // With these two boxes off, the script typed below is what gets played.
  Form23->CheckBox11->Checked = false;
  Form23->CheckBox1->Checked = false;
  Form23->RichEdit3->Text = "M:SFC100\r\nP11111111\r\nC\r\nF";
  Form23->Button2Click(Form23->Button2);
  EXPECT_TRUE(Form23->Timer1->Enabled);
  EXPECT_FALSE(Form23->Button2->Enabled);
  // The ticks are made by hand, without waiting for real time. The guard ends the loop if the
  // timer is never switched off.
  for (int guard = 0; Form23->Timer1->Enabled && guard < 100; ++guard) Form23->Timer1Timer(Form23->Timer1);
  EXPECT_EQ(Form23->RichEdit2->Lines->Count, 2);
  // Two chord bars of eight steps make 16 melody lines, and the full pattern makes each of them a
  // struck note on channel 0.
  EXPECT_EQ(Form23->RichEdit1->Lines->Count, 16);
  int melody = 0;
  for (std::uint32_t m : device->sent) melody += (m & 0xFF) == 0x90;
  EXPECT_EQ(melody, 16);
  EXPECT_TRUE(Form23->Button2->Enabled);
  EXPECT_EQ(AnsiString(Form1->StatusBar1->Panels->Items[5]->Text), AnsiString(Application->Title));
  Form23->CheckBox11->Checked = true;
  Form23->CheckBox1->Checked = true;
}
}  // namespace
