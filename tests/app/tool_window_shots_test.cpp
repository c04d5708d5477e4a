// Pictures of the tool windows (text, music generator, sound editor and its sources, browser and
// chat, scripted painting, 3D editor, games, FTP, downloads) in both languages, for looking at:
// run by hand with MORLINTA_SHOTS=<folder> and --gtest_also_run_disabled_tests under Xvfb
// (QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "music/form23.h"
#include "net/form28.h"
#include "net/form30.h"
#include "net/form34.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "sound/files/format_chooser.h"
#include "sound/form31.h"
#include "sound/form38.h"
#include "soundsrc/form39.h"
#include "soundsrc/form40.h"
#include "soundsrc/form43.h"
#include "soundsrc/mspeech.h"
#include "support/program_folder_guard.h"
#include "support/shots.h"
#include "tools/form35.h"
#include "tools/form36.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "ui/lg.h"

namespace {
// Shows the window without its nested loop, grabs it and hides it again.
void shot(TForm* f, const std::string& name) {
  f->Show();
  support::save_shot(f, name);
  f->Hide();
}

// The same with the window's program pane shown (toggle shows and hides it).
void pane_shot(TForm* f, TRichEdit* pane, const std::string& name, const std::function<void()>& toggle) {
  f->Show();
  if (!pane->Visible) toggle();
  support::save_shot(f, name);
  toggle();
  f->Hide();
}

// Shows the window modally and grabs it from inside its loop, which the answer then ends.
void modal_shot(TForm* f, const std::string& name, const std::function<void()>& open) {
  platform::ModalAnswer a;
  a.result = mrCancel;
  a.action = [f, name] { support::save_shot(f, name); };
  platform::queue_modal_answer(a);
  open();
}

TEST(ToolWindowShots, DISABLED_EveryToolWindowInBothLanguages) {
  ASSERT_NE(std::getenv("MORLINTA_SHOTS"), nullptr);
  support::TempProgramFolder folder;
  app::create_forms();
  Form31->PrepareProgramPane();
  Form37->PrepareEditor();
  Form41->PrepareProgramPane();
  const auto speech = std::make_unique<TMSpeech>(nullptr);   // as the Record command makes it
  Unit43::Speech = speech.get();
  Unit43::curengine = 0;
  for (int lang : {0, 1}) {
    Lg::CurLang = Lg2::CurLang = lang;
    Unit1::Recreation();
    const std::string suffix = lang == 0 ? "_ru" : "_en";
    shot(Form23, "music_generator" + suffix);
    shot(Form31, "sound_editor" + suffix);
    pane_shot(Form31, Form31->RichEdit1, "sound_editor_program" + suffix, [] { Form31->program1Click(Form31); });
    modal_shot(Form38, "recording" + suffix, [] { Form38->ShowForRecording(ui::gr_text(929)); });
    if (!Form31->CodecChooser) Form31->CodecChooser = new TCodecChooser(Form31);
    formats::WaveFormat chosen{};
    modal_shot(Form31->CodecChooser, "codec_chooser" + suffix,
               [&] { Form31->CodecChooser->Choose("WAV", nullptr, nullptr, chosen); });
    shot(Form39, "note_input" + suffix);
    shot(Form40, "sound_path" + suffix);
    Unit43::flaunch = true;
    shot(Form43, "speech" + suffix);
    shot(Form28, "browser" + suffix);
    shot(Form30, "irc_settings" + suffix);
    shot(Form34, "download" + suffix);
    shot(Form35, "games" + suffix);
    shot(Form36, "ftp" + suffix);
    shot(Form37, "taverin" + suffix);
    shot(Form41, "rondu" + suffix);
    pane_shot(Form41, Form41->RichEdit1, "rondu_program" + suffix, [] { Form41->Panel15Click(Form41); });
  }
  Unit43::Speech = nullptr;
}
}  // namespace
