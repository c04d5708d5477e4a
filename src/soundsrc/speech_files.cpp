// TForm43's documents and exports: .tts and text files, the export into the sound editor
// through "~ttswav.tmp" and the export into one WAV file or one per line.
#include <cstdint>
#include <utility>
#include <vector>

#include "canvas/form1.h"
#include "platform/dialogs.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/ask.h"
#include "sound/store/work_files.h"
#include "soundsrc/form43.h"
#include "soundsrc/mspeech.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
AnsiString G(int id) { return ui::gr_text(id); }

AnsiString tts_damaged_text(int line) {
  const AnsiString n = IntToStr(line);
  return Lg::CurLang == 0 ? "Файл TTS поврежден: в строке "_a + n + " должно быть целое число. Ничего не изменено."_a
                          : AnsiString("The TTS file is damaged: line ") + n + " must be a whole number. Nothing was changed.";
}

AnsiString file_failed_text(bool saving) {
  if (saving) return Lg::CurLang == 0 ? "Не удается сохранить файл."_a : AnsiString("I can't save this file.");
  return Lg::CurLang == 0 ? "Не удается прочитать файл."_a : AnsiString("I can't read this file.");
}

}  // namespace

void TForm43::file_output(const AnsiString& file, TNotifyEvent on_stop) {
  // A speech still sounding is stopped first: its end arrives while it is stopped and must not
  // reach the export's handler as if the export had ended.
  Timer1->Enabled = false;
  Unit43::Speech->OnStop = nullptr;
  stop_speech();
  Unit43::Speech->Output = soFile;
  Unit43::Speech->OnStop = std::move(on_stop);
  reapply_settings();
  Unit43::Speech->Filename = file;
  // The file destination renders as fast as the engine goes; the rate is kept as asked.
  if (auto* dest = dynamic_cast<TMSpeechAudioDest*>(Unit43::Speech->GetInterface(0))) dest->RealTimeSet(256);
}

void TForm43::opntts1Click(TObject*) {
  TForm1* f = Unit1::Form1;
  if (!f->OpenDialog1) f->OpenDialog1 = new TOpenDialog(f);
  f->OpenDialog1->Filter = "TTS, TXT|*.tts;*.txt";
  f->OpenDialog1->Title = "TTS, TXT";
  if (!f->OpenDialog1->Execute()) return;
  const AnsiString name = f->OpenDialog1->FileName;
  TStringList lines;
  try {
    lines.LoadFromFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(file_failed_text(false), G(392));
    return;
  }
  if (UpperCase(ExtractFileExt(name)) != ".TTS") {
    test->Lines->Assign(&lines);
    return;
  }
  // Mended: the three values are checked before anything changes; a damaged file changes nothing.
  int values[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    bool whole = k + 1 < lines.Count;
    if (whole) {
      try {
        values[k] = StrToInt(Trim(lines.Strings[k + 1]));
      } catch (const Exception&) {
        whole = false;
      }
    }
    if (!whole) {
      Unit1::MsgBoxStop(tts_damaged_text(k + 2), G(392));
      return;
    }
  }
  const AnsiString voice = lines.Strings[0];
  int found = -1;
  if (Unit43::Speech) {
    const TStringList& engines = Unit43::Speech->Engines();
    for (int i = 0; i < engines.Count && found < 0; ++i)
      if (engines.Strings[i] == voice) found = i;
  }
  if (found >= 0) {
    Label9->Caption = voice;
    Unit43::curengine = found;
    Unit43::Speech->SelectEngine(voice);
  } else {
    Unit1::MsgBoxStop(G(1076) + voice, G(392));
  }
  if (Unit43::Speech) {
    Label1->Caption = IntToStr(set_pitch(values[0]));
    Label2->Caption = IntToStr(set_speed(values[1]));
    Label3->Caption = IntToStr(set_volume(values[2]));
    RepaintInfo();
  }
  test->Hide();
  Application->ProcessMessages();
  TStringList text;   // the field takes the text in one go, as fast as it is read
  for (int i = 4; i < lines.Count; ++i) text.Add(lines.Strings[i]);
  test->Lines->Assign(&text);
  test->Show();
  Application->ProcessMessages();
}

void TForm43::savtts1Click(TObject*) {
  TSaveDialog* d = Unit1::Form1->save_dialog("TTS|*.tts", "TTS");
  if (!d->Execute()) return;
  AnsiString name = d->FileName;
  if (UpperCase(ExtractFileExt(name)) != ".TTS") name = name + ".tts";
  TStringList out;
  out.Add(Label9->Caption);
  out.Add(Label1->Caption);
  out.Add(Label2->Caption);
  out.Add(Label3->Caption);
  out.AddStrings(test->Lines);
  try {
    out.SaveToFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(file_failed_text(true), G(392));
  }
}

void TForm43::loadtowbr1Click(TObject*) {
  if (!Unit43::Speech) return;
  std::int32_t si = 0, sp = Unit43::expmet;
  const int item = sound::ask_menu(77, si, sp);
  if (item < 0) return;
  Unit43::expmet = item;
  const AnsiString work = sound::work_path("~ttswav.tmp");
  if (FileExists(work)) DeleteFile(work);
  file_output(work, platform::method(this, &TForm43::ons));
  TStringList text;
  if (item == 0) text.Assign(test->Lines);
  else text.Add(caret_line());
  if (IsListEmpty(&text)) {
    Unit1::MsgBoxStop(G(1086), G(392));
    speaker_output();
    return;
  }
  Unit43::Speech->SetText(text);
  // The window is busy before the speech starts and nothing is pumped after it: a short text's
  // end (ons) then always finds the busy state it undoes, never the other way round.
  set_busy(true);
  progressBar1->Position = 0;
  Application->ProcessMessages();
  Timer1->Enabled = true;
  if (!speak_or_report()) {
    Timer1->Enabled = false;
    set_busy(false);
    speaker_output();
  }
}

void TForm43::ons(TObject*) {
  progressBar1->Position = 100;
  Timer1->Enabled = false;
  set_busy(false);
  test->SetFocus();
  speaker_output();
  // Mended: a speech that failed midway leaves no usable work file; the window stays open.
  const AnsiString error = Unit43::Speech->LastError();
  if (!error.IsEmpty()) {
    DeleteFile(sound::work_path("~ttswav.tmp"));
    report_speech_failure(error);
    return;
  }
  ModalResult = mrOk;
}

void TForm43::ons3(TObject*) {
  Unit43::saveready = true;
  Unit43::Speech->OnStop = nullptr;
}

void TForm43::savestrings1Click(TObject*) {
  if (!Unit43::Speech) return;
  std::int32_t si = 0, sp = Unit43::expwav;
  const int item = sound::ask_menu(78, si, sp);
  if (item < 0) return;
  Unit43::expwav = item;
  TSaveDialog* d = Unit1::Form1->save_dialog("WAV|*.wav", "TTS WAVs =>");
  if (d->Execute()) {
    const AnsiString folder = ExtractFilePath(d->FileName);
    AnsiString base = ExtractFileName(d->FileName);
    if (base.Length() >= 4 && UpperCase(base.SubString(base.Length() - 3, 4)) == ".WAV")
      base = base.SubString(1, base.Length() - 4);
    progressBar1->Position = 0;
    set_busy(true);
    // The export waits for the speech engine's end of each file: what is typed or clicked
    // meanwhile, the window manager's close included, waits for the export's end.
    const TApplication::InputHold exporting;
    Application->ProcessMessages();
    const int count = test->Lines->Count;
    const bool per_line = item == 1;
    const int items = per_line ? count : 1;
    for (int i = 0; i < items; ++i) {
      const AnsiString file = per_line ? folder + base + IntToStr(i + 1) + ".wav" : folder + base + ".wav";
      if (FileExists(file)) DeleteFile(file);
      file_output(file, platform::method(this, &TForm43::ons3));
      TStringList text;
      if (per_line) text.Add(test->Lines->Strings[i]);
      else text.Assign(test->Lines);
      bool spoken = false;
      if (IsListEmpty(&text)) {
        if (!per_line) Unit1::MsgBoxStop(G(1086), G(392));
      } else {
        Unit43::Speech->SetText(text);
        Unit43::saveready = false;
        // Mended: a refused or failed speech ends the export with a message instead of a wait
        // that never ends or a run of messages, one per line.
        if (!speak_or_report()) break;
        while (!Unit43::saveready) Application->HandleMessage();
        spoken = true;
      }
      if (spoken && !Unit43::Speech->LastError().IsEmpty()) {
        report_speech_failure(Unit43::Speech->LastError());
        break;
      }
      const int done = per_line ? i : count - 1;
      progressBar1->Position = count > 0 ? (done * 100 + 100) / count : 100;
      Application->ProcessMessages();
    }
    set_busy(false);
    test->SetFocus();
    Application->ProcessMessages();
  }
  speaker_output();
}
