// The text-to-speech window on the installed espeak-ng voices: first show and later shows, voice
// cycling, value bars and steps, .tts and .txt files, the exports (soxi reads what they write)
// and the failures that must end them with a message.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/create_forms.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/devices/wave_out.h"
#include "soundsrc/form43.h"
#include "soundsrc/mspeech.h"
#include "support/dialog_answers.h"
#include "support/fake_wave_out.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "ui/lg.h"

namespace {
// SetUp selects this voice by its name, and the .tts test expects the same characters as the first
// line of the saved file.
const char* const kVoice = "English (Great Britain)";

std::string S(const AnsiString& a) { return a.str(); }

// Each test gets its own component, output and folder, but Form43 and the Unit43 globals outlive
// the test, so SetUp resets the shared state that the tests read or change.
class SpeechWindow : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    auto fake = std::make_unique<support::FakeWaveOut>();
    // The raw pointer is taken before ownership moves to the platform; it is valid only until
    // TearDown replaces the output.
    wave = fake.get();
    platform::set_wave_out_for_test(std::move(fake));
    speech = std::make_unique<TMSpeech>(nullptr);
    Unit43::Speech = speech.get();
    // IndexOf gives -1 when the voice is not installed, which the first test asserts against
    // before it shows the window.
    Unit43::curengine = speech->Engines().IndexOf(kVoice);
    Unit43::flaunch = true;
    Unit43::expmet = Unit43::expwav = 0;
    Form43->ModalResult = mrNone;
    Form43->Enabled = true;
    Form43->test->Enabled = true;
    Form43->test->Lines->Text = "test";
    // Placeholder values, which the first show must replace with those of the engine.
    for (TLabel* l : {Form43->Label1, Form43->Label2, Form43->Label3}) l->Caption = "8";
  }
  void TearDown() override {
    // The timer stops and the global pointer is cleared before the component is destroyed, so that
    // no tick can reach a dead component. The output is reset last, after its user is gone.
    Form43->Timer1->Enabled = false;
    Unit43::Speech = nullptr;
    speech.reset();
    platform::set_wave_out_for_test(nullptr);
  }
  static int value(const TLabel* l) { return StrToInt(l->Caption); }
  // k is the helper's own copy, so a caller cannot see what the handler does to it. The Ctrl+Enter
  // test calls its handler directly for that reason.
  static void key(WORD k, TShiftState s = TShiftState()) { Form43->FormKeyDown(Form43, k, s); }
  static TShiftState ctrl() { return TShiftState() << ssCtrl; }
  // Error text is discarded, so a file that soxi cannot read fails the comparison, or makes
  // std::stod throw on an empty answer. The single quotes allow spaces in the path.
  static std::string soxi(const std::string& flag, const std::string& file) {
    return support::command_output("soxi " + flag + " '" + file + "' 2>/dev/null");
  }
  // The caret at the start of line (from 0).
  static void caret_to_line(int line) {
    int pos = 0;
    for (int i = 0; i < line; ++i) pos += AnsiString(Form43->test->Lines->Strings[i]).Length() + 1;
    Form43->test->SelStart = pos;
  }

  // Members are destroyed in reverse order, so the folder is still there while the others are torn
  // down.
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  support::FakeWaveOut* wave = nullptr;
  std::unique_ptr<TMSpeech> speech;
};

TEST_F(SpeechWindow, FirstShowTakesTheEngineValuesLaterShowsApplyTheKeptOnes) {
  ASSERT_GE(Unit43::curengine, 0);
  Form43->FormShow(Form43);
  EXPECT_FALSE(Unit43::flaunch);
  EXPECT_EQ(S(Form43->Label9->Caption), kVoice);
  EXPECT_EQ(value(Form43->Label1), int(speech->Pitch));
  EXPECT_EQ(value(Form43->Label2), int(speech->Speed));
  EXPECT_EQ(value(Form43->Label3), 100);
  const TMSpeechEngineInfo& i = speech->Info();
  EXPECT_EQ(S(Form43->GroupBox4->Caption), "Volume (0-100)");
  EXPECT_EQ(S(Form43->GroupBox3->Caption), "Speed (" + std::to_string(i.MinSpeed) + "-" + std::to_string(i.MaxSpeed) + ")");

  key('1', ctrl());   // pitch - 1
  key('4', ctrl());   // speed + 1
  key('5', ctrl());   // volume - 1
  const int pitch = value(Form43->Label1), spd = value(Form43->Label2);
  EXPECT_EQ(value(Form43->Label3), 99);
  // A fresh component, as the Record command makes one for each showing.
  speech = std::make_unique<TMSpeech>(nullptr);
  // The global still points at the destroyed component until this assignment, so nothing that uses
  // it may run in between.
  Unit43::Speech = speech.get();
  // flaunch is false by now, so values go the other way: from the labels into the new component.
  Form43->FormShow(Form43);
  EXPECT_EQ(int(speech->Pitch), pitch);
  EXPECT_EQ(int(speech->Speed), spd);
  EXPECT_EQ(int(speech->Volume), 99);
  EXPECT_EQ(value(Form43->Label3), 99);
}

// Before a voice is chosen, the first show takes the voice of the interface language, not the
// engine's first voice.
TEST_F(SpeechWindow, FirstShowTakesTheVoiceOfTheInterfaceLanguage) {
  // Each row pairs a value of the language globals with the voice that the first show must choose
  // for it.
  const struct {
    int language;
    const char* voice;
  } rows[] = {{0, "Russian"}, {1, kVoice}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.voice);
    Lg::CurLang = Lg2::CurLang = r.language;
    // An index of -1 stands for no voice chosen yet, and flaunch has to be set again because the
    // show in the previous round cleared it.
    Unit43::curengine = -1;
    Unit43::flaunch = true;
    Form43->FormShow(Form43);
    EXPECT_EQ(S(Form43->Label9->Caption), r.voice);
    EXPECT_EQ(S(speech->Info().Name), r.voice);
  }
  Lg::CurLang = Lg2::CurLang = 1;
}

TEST_F(SpeechWindow, VoicesWrapAround) {
  const int n = speech->Engines().Count;
  ASSERT_GT(n, 1);
  Unit43::curengine = 0;
  Form43->FormShow(Form43);
  // Stepping back from index 0 must land on the last voice, n - 1, and the step forward below must
  // return to 0. Index, caption and engine are compared so that they cannot drift apart.
  key('Q', ctrl());
  EXPECT_EQ(Unit43::curengine, n - 1);
  EXPECT_EQ(Form43->Label9->Caption, speech->Engines().Strings[n - 1]);
  EXPECT_EQ(speech->Info().Name, speech->Engines().Strings[n - 1]);
  key('W', ctrl());
  EXPECT_EQ(Unit43::curengine, 0);
  EXPECT_EQ(speech->Info().Name, speech->Engines().Strings[0]);
}

TEST_F(SpeechWindow, BarsMapTheMouseAndStepsStayInRange) {
  Form43->FormShow(Form43);
  const TMSpeechEngineInfo& i = speech->Info();
  struct Row { TImage* bar; TLabel* label; int X; int want; };
  const int w = Form43->pitpb->Width;
  ASSERT_GT(w, 100);
  // Positions outside a bar count as its nearest end, so X = -5 gives the minimum and w + 40 the
  // maximum. The last row presses near the middle: with a width of 202 it uses X = 99 and expects
  // 50. It must stay last, since the drag checks below start from a volume of 50.
  const Row rows[] = {
      {Form43->pitpb, Form43->Label1, -5, i.MinPitch},   {Form43->pitpb, Form43->Label1, w - 1, i.MaxPitch},
      {Form43->spdpb, Form43->Label2, -2, i.MinSpeed},   {Form43->spdpb, Form43->Label2, w + 40, i.MaxSpeed},
      {Form43->volpb, Form43->Label3, 0, 0},             {Form43->volpb, Form43->Label3, w - 1, 100},
      {Form43->volpb, Form43->Label3, (w - 2) / 2 - 1, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "X=" << r.X << " want=" << r.want);
    Form43->BarMouseDown(r.bar, mbLeft, TShiftState(), r.X, 5);
    EXPECT_EQ(value(r.label), r.want);
  }
  // Dragging needs the left button held.
  Form43->BarMouseMove(Form43->volpb, TShiftState(), 0, 5);
  EXPECT_EQ(value(Form43->Label3), 50);
  Form43->BarMouseMove(Form43->volpb, TShiftState() << ssLeft, 0, 5);
  EXPECT_EQ(value(Form43->Label3), 0);
  key('5', ctrl());   // below the minimum: stays
  EXPECT_EQ(value(Form43->Label3), 0);
  EXPECT_EQ(int(speech->Volume), 0);
  // Puts the pitch at its maximum, so that the step up by Ctrl+2 has nowhere to go.
  Form43->BarMouseDown(Form43->pitpb, mbLeft, TShiftState(), w - 1, 5);
  key('2', ctrl());
  EXPECT_EQ(value(Form43->Label1), i.MaxPitch);
}

TEST_F(SpeechWindow, TtsKeepsVoiceValuesAndTextAndTxtOnlyTheText) {
  support::TempDir dir;
  Form43->FormShow(Form43);
  // Speed and volume each go one step down, so the saved values differ from those the engine
  // started with.
  key('3', ctrl());
  key('5', ctrl());
  Form43->test->Lines->Text = "first line\r\n\r\nthird";
  const std::string tts = dir.file("doc");   // the extension is added
  support::answer_file(tts);
  key('S', ctrl());
  const std::string bytes = support::read_file(tts + ".tts");
  // The layout is voice, pitch, speed, volume and then the text, each line ended by CR LF. The
  // blank line inside the text is kept, and the last line gains a line end that the editor text
  // was not given.
  const std::string want = std::string(kVoice) + "\r\n" + S(Form43->Label1->Caption) + "\r\n" +
                           S(Form43->Label2->Caption) + "\r\n99\r\nfirst line\r\n\r\nthird\r\n";
  EXPECT_EQ(bytes, want);

  // Another voice, values and text; then the document brings all back.
  const AnsiString pitch = Form43->Label1->Caption, spd = Form43->Label2->Caption;
  key('W', ctrl());
  key('4', ctrl());
  key('6', ctrl());
  Form43->test->Lines->Text = "other";
  support::answer_file(tts + ".tts");
  key('O', ctrl());
  EXPECT_EQ(S(Form43->Label9->Caption), kVoice);
  EXPECT_EQ(speech->Info().Name.str(), kVoice);
  EXPECT_EQ(Form43->Label1->Caption, pitch);
  EXPECT_EQ(Form43->Label2->Caption, spd);
  EXPECT_EQ(value(Form43->Label3), 99);
  EXPECT_EQ(int(speech->Volume), 99);
  EXPECT_EQ(S(Form43->test->Lines->Text), "first line\r\n\r\nthird\r\n");

  // A text file replaces the text only.
  std::ofstream(dir.file("plain.txt"), std::ios::binary) << "just\r\ntext\r\n";
  // Leaves the voice of the document, so that loading the text file would show if it touched the
  // voice.
  key('W', ctrl());
  const AnsiString voice = Form43->Label9->Caption;
  support::answer_file(dir.file("plain.txt"));
  key('O', ctrl());
  EXPECT_EQ(Form43->Label9->Caption, voice);
  EXPECT_EQ(value(Form43->Label3), 99);
  EXPECT_EQ(S(Form43->test->Lines->Text), "just\r\ntext\r\n");
}

TEST_F(SpeechWindow, TtsWithUnknownVoiceOrBadNumber) {
  support::TempDir dir;
  Form43->FormShow(Form43);
  // The temporary stream closes at the end of the statement, so the contents are on disk before
  // Ctrl+O reads them.
  std::ofstream(dir.file("unknown.tts"), std::ios::binary) << "No Such Voice\r\n40\r\n200\r\n30\r\nspoken\r\n";
  AnsiString seen;
  support::answer_file(dir.file("unknown.tts"));
  support::answer_message(&seen);
  key('O', ctrl());
  EXPECT_EQ(seen.str(), "Voice engine from TTS file was not found: No Such Voice");
  EXPECT_EQ(S(Form43->Label9->Caption), kVoice);   // the voice stays, the rest is read
  EXPECT_EQ(value(Form43->Label1), 40);
  EXPECT_EQ(value(Form43->Label2), 200);
  EXPECT_EQ(value(Form43->Label3), 30);
  EXPECT_EQ(S(Form43->test->Lines->Text), "spoken\r\n");

  // A value line that is no whole number (or missing) changes nothing.
  const char* bad[] = {"English (Great Britain)\r\n41\r\nfast\r\n31\r\nnew\r\n", "English (Great Britain)\r\n41\r\n"};
  for (const char* content : bad) {
    SCOPED_TRACE(content);
    std::ofstream(dir.file("bad.tts"), std::ios::binary | std::ios::trunc) << content;
    support::answer_file(dir.file("bad.tts"));
    support::answer_message(&seen);
    key('O', ctrl());
    EXPECT_NE(seen.str().find("line 3 must be a whole number"), std::string::npos) << seen.str();
    EXPECT_EQ(value(Form43->Label1), 40);
    EXPECT_EQ(int(speech->Pitch), 40);
    EXPECT_EQ(S(Form43->test->Lines->Text), "spoken\r\n");
  }
}

TEST_F(SpeechWindow, ListeningRunsTheProgressToTheEnd) {
  Form43->FormShow(Form43);
  Form43->test->Lines->Text = "hello there\r\nsecond line";
  caret_to_line(1);
  key(VK_F4);
  EXPECT_TRUE(Form43->Timer1->Enabled);
  // The line before the caret is left out of what is spoken.
  EXPECT_EQ(S(speech->Text()->Text), "second line\r\n");
  ASSERT_TRUE(support::pump_until([] { return !Form43->Timer1->Enabled; }, 30000));
  EXPECT_EQ(Form43->progressBar1->Position, 100);
  EXPECT_FALSE(bool(speech->OnStop));
  ASSERT_EQ(wave->played.size(), 1u);
  // The timer's share of the text: the word's offset over the text's length.
  Form43->Timer1Timer(Form43->Timer1);
  // 13 is the length of "second line" plus its CR LF, 11 + 2. A Position of 7, for example, gives
  // 700 / 13 = 53 after integer division.
  EXPECT_EQ(Form43->progressBar1->Position, speech->Position * 100 / 13);
}

// A long text is still being spoken at Ctrl+Enter: its end must not count as the export's.
TEST_F(SpeechWindow, CtrlEnterExportsIntoTheEditorWorkFile) {
  Form43->FormShow(Form43);
  std::string long_text;
  // 300 times 21 characters makes 6300, enough for the speech to be still running when the export
  // starts.
  for (int i = 0; i < 300; ++i) long_text += "several words spoken ";
  Form43->test->Lines->Text = AnsiString(long_text);
  key(VK_F3);
  Form43->test->Lines->Text = "hello";
  support::answer_row(0);
  WORD k = VK_RETURN;
  Form43->testKeyDown(Form43->test, k, ctrl());
  EXPECT_EQ(k, 0);   // the Enter never reaches the text
  // The export goes on after the handler returns; the window stays disabled until its end sets
  // ModalResult, which needs the message pump below.
  EXPECT_FALSE(Form43->Enabled);
  ASSERT_TRUE(support::pump_until([] { return Form43->ModalResult != mrNone; }, 30000));
  EXPECT_EQ(Form43->ModalResult, mrOk);
  EXPECT_TRUE(Form43->Enabled);
  // The output must be back on the speakers, or the next listening would go into the file.
  EXPECT_EQ(speech->Output, soGeneral);
  EXPECT_EQ(S(Form43->test->Lines->Text), "hello\r\n");
  const std::string work = folder.file("~ttswav.tmp");
  EXPECT_EQ(soxi("-t", work), "wav\n");
  // A minimum length tells real speech from a file that holds only a header.
  EXPECT_GT(std::stod(soxi("-D", work)), 0.2);
}

TEST_F(SpeechWindow, EmptyCaretLineIsRefusedAndTheWindowStaysUsable) {
  Form43->FormShow(Form43);
  Form43->test->Lines->Text = "hello\r\n   \r\nend";
  caret_to_line(1);
  // A leftover from an earlier export, which must be gone after the refusal so that it cannot pass
  // for the new result.
  std::ofstream(folder.file("~ttswav.tmp")) << "old";
  AnsiString seen;
  support::answer_row(1);   // current string
  support::answer_message(&seen);
  Form43->loadtowbr1Click(Form43);
  EXPECT_EQ(seen.str(), "Empty string cannot be pronounced");
  // The chosen row is remembered even though the export was refused.
  EXPECT_EQ(Unit43::expmet, 1);
  EXPECT_EQ(Form43->ModalResult, mrNone);
  EXPECT_TRUE(Form43->Enabled);
  EXPECT_TRUE(Form43->test->Enabled);
  EXPECT_EQ(speech->Output, soGeneral);
  EXPECT_FALSE(bool(speech->OnStop));
  EXPECT_FALSE(std::filesystem::exists(folder.file("~ttswav.tmp")));
  // Still speaks to the speakers.
  key(VK_F3);
  ASSERT_TRUE(support::pump_until([] { return !Form43->Timer1->Enabled; }, 30000));
  EXPECT_EQ(wave->played.size(), 1u);
}

TEST_F(SpeechWindow, PerLineExportSkipsBlankLinesAndRemovesTheirOldFiles) {
  support::TempDir dir;
  Form43->FormShow(Form43);
  Form43->test->Lines->Text = "one\r\n \r\nthree";
  // An old file under the number of the blank line; left in place, it would look like part of this
  // export.
  std::ofstream(dir.file("speech2.wav")) << "old";
  support::answer_row(1);
  // The line number goes between the name and the extension, so speech.WAV becomes speech1.wav and
  // speech3.wav. Blank lines still use up their number, and the bare name is never written.
  support::answer_file(dir.file("speech.WAV"));
  key(VK_F5);
  EXPECT_EQ(Unit43::expwav, 1);
  EXPECT_EQ(soxi("-t", dir.file("speech1.wav")), "wav\n");
  EXPECT_EQ(soxi("-t", dir.file("speech3.wav")), "wav\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("speech2.wav")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("speech.wav")));
  EXPECT_EQ(Form43->progressBar1->Position, 100);
  EXPECT_TRUE(Form43->Enabled);
  EXPECT_EQ(speech->Output, soGeneral);
  EXPECT_FALSE(bool(speech->OnStop));

  // The whole text into one file, of the length of the command's speech of it.
  support::answer_row(0);
  support::answer_file(dir.file("all"));
  key(VK_F5);
  const double ours = std::stod(soxi("-D", dir.file("all.wav")));
  // Reference speech of the same words, without the blank line; this needs the espeak-ng command
  // on the path.
  support::command_output("espeak-ng -v gmw/en -w '" + dir.file("cmd.wav") + "' 'one three'");
  const double theirs = std::stod(soxi("-D", dir.file("cmd.wav")));
  // Half the reference length leaves room for different speed and pauses, yet fails if much of the
  // text is lost. A reference of 1.2 seconds asks for more than 0.6.
  EXPECT_GT(ours, 0.5 * theirs);
}

TEST_F(SpeechWindow, UnwritableFolderEndsTheExportWithAMessage) {
  support::TempDir dir;
  Form43->FormShow(Form43);
  Form43->test->Lines->Text = "one\r\ntwo\r\nthree";
  AnsiString seen;
  support::answer_row(1);
  support::answer_file(dir.file("missing/folder/speech.wav"));
  support::answer_message(&seen);   // one message, not one per line
  key(VK_F5);
  EXPECT_EQ(seen.str(), std::string("The text could not be spoken: Cannot open file: ") + std::strerror(ENOENT));
  // The row, the file name and the single message have used up the queued answers.
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_TRUE(Form43->Enabled);
  EXPECT_TRUE(Form43->test->Enabled);
  EXPECT_EQ(speech->Output, soGeneral);

  // The editor export into an unwritable program folder: reported, the window stays open.
  std::filesystem::create_directories(folder.file("~ttswav.tmp"));   // a folder where the file goes
  support::answer_row(0);
  support::answer_message(&seen);
  // Cleared because the wait below takes any text in it as the arrival of the new message.
  seen = "";
  Form43->loadtowbr1Click(Form43);
  ASSERT_TRUE(support::pump_until([&] { return !seen.IsEmpty(); }, 30000));
  EXPECT_EQ(seen.str(), std::string("The text could not be spoken: Cannot open file: ") + std::strerror(EISDIR));
  // With no result set, the modal loop would go on and the user could try again.
  EXPECT_EQ(Form43->ModalResult, mrNone);
  EXPECT_TRUE(Form43->Enabled);
}

TEST_F(SpeechWindow, EscapeCancelsAndCaptionsFollowTheLanguage) {
  Form43->FormShow(Form43);
  Form43->test->Lines->Text = "a text that is still being spoken when the window closes";
  key(VK_F3);
  // 27 is the character code of Escape.
  char k = 27;
  Form43->FormKeyPress(Form43, k);
  EXPECT_EQ(Form43->ModalResult, mrCancel);
  TCloseAction action = caHide;
  Form43->FormClose(Form43, action);   // as the ending modal loop does
  EXPECT_FALSE(Form43->Timer1->Enabled);
  EXPECT_FALSE(bool(speech->OnStop));
  Unit43::Speech = nullptr;   // the Record command frees the component
  // A late tick must cope with the null pointer; the check is that this call returns.
  Form43->Timer1Timer(Form43->Timer1);
  Lg::CurLang = Lg2::CurLang = 0;
  Form43->Recaption();
  EXPECT_EQ(Form43->savestrings->Caption, "Экспорт речи в WAV-файл (F5) "_a);
  // The form is shared with later tests, so its captions go back to English.
  Lg::CurLang = Lg2::CurLang = 1;
  Form43->Recaption();
  EXPECT_EQ(S(Form43->Caption), "Text-To-Speech voice synthesizer");
}

}  // namespace
