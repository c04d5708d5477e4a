// src/ui/texts/lg_wbr_help.cpp: the syntax and title help lines of the 25 WBR command words.
#include "ui/texts/lg_wbr_help.h"

#include "ui/lg.h"

#include "ui/text_table.h"

namespace {

using ui::TextRow;

// Rows in the order of the command words (n c l lw ls lr lt ln sl p pl pr x g sa so ss st sf se sh sp ip call ret).
constexpr TextRow kWBHRows[] = {
  {0, "N fдискр,бит,каналы,длина", "N fsamp,bps,chans,length"},
  {1, "C #инстр,fдискр,бит,каналы,строка", "C #instr,fsamp,bps,chans,string"},
  {2, "L #инстр,\"имя_ins_файла\"", "L #instr,\"ins_filename\""},
  {3, "LW #инстр,\"имя_wav_файла\"", "LW #instr,\"wav_filename\""},
  {4, "LS #инстр,fдискр,бит,каналы,амплитуда", "LS #instr,fsamp,bps,chans,amplitude"},
  {5, "LR #инстр,fдискр,бит,каналы,амплитуда,заполнение", "LR #instr,fsamp,bps,chans,amplitude,duty"},
  {6, "LT #инстр,fдискр,бит,каналы,амплитуда,заполнение", "LT #instr,fsamp,bps,chans,amplitude,duty"},
  {7, "LN #инстр,fдискр,бит,каналы,амплитуда,длина", "LN #instr,fsamp,bps,chans,amplitude,length"},
  {8, "SL #инстр,нач_отсчет,кон_отсчет", "SL #instr,bgn_sample,end_sample"},
  {9, "P #инстр,канал,смещение,транспоз", "P #instr,chan,offset,transp"},
  {10, "PL #инстр,канал,нач_смещение,длина,транспоз", "PL #instr,chan,bgn_offset,length,transp"},
  {11, "PR #инстр,канал,нач_смещение,повторы,транспоз", "PR #instr,chan,bgn_offset,repeat,transp"},
  {12, "X (без параметров)", "X (w/o params)"},
  {13, "G номер_строки", "G string_number"},
  {14, "SA #инстр,множитель_громкости", "SA #instr,volume_amplifier_value"},
  {15, "SO смещение,относительное", "SO offset,relative"},
  {16, "SS множитель_скорости", "SS speed_value"},
  {17, "ST #инстр,транспоз", "ST #instr,transpos"},
  {18, "SF #инстр,началоS,конецS", "SF #instr,startS,endS"},
  {19, "SE #инстр,повторы,опора,смещение,затухание", "SE #instr,repeat,anchor,offset,fading"},
  {20, "SH #инстр,времяS,тон,амплитуда", "SH #instr,timeS,tone,amplitude"},
  {21, "SP #инстр,левый,правый", "SP #instr,left,right"},
  {22, "IP #инстр,Xмм,Yмм", "IP #instr,Xmm,Ymm"},
  {23, "CALL имястроки", "CALL stringname"},
  {24, "RET", "RET"},
};

// These rows run parallel to kWBHRows: id 18 is "SF #instr,startS,endS" there and the tail fadeout
// here. A new command word therefore needs a row at the same id in both tables, or the help would
// pair one word's syntax with another word's title. Two titles tell similar jumps apart: G (13)
// goes to a line by number, CALL (23) to a procedure by name.
constexpr TextRow kWBHTRows[] = {
  {0, "Новый звук", "New sound"},
  {1, "Создать инструмент по строке", "Create instrument from string"},
  {2, "Загрузить инструмент+цикл из INS файла", "Load instrument+loop from INS file"},
  {3, "Загрузить инструмент из WAV файла", "Load instrument from WAV file"},
  {4, "Загрузить синусоиду как инструмент", "Load sin-wave to instrument"},
  {5, "Загрузить прямоугольную волну как инструмент", "Load rectangle-wave to instrument"},
  {6, "Загрузить треугольную волну как инструмент", "Load triangle-wave to instrument"},
  {7, "Загрузить шумовой сигнал как инструмент", "Load noise to instrument"},
  {8, "Установить цикл для инструмента", "Set loop for instrument"},
  {9, "Запись инструмента по смещению", "Write instrument by offset"},
  {10, "Запись инструмента по смещению и длине", "Write instrument by offset and length"},
  {11, "Запись повторяющегося инструмента по смещению", "Write repeating instrument by offset"},
  {12, "Завершить выполнение", "End execution"},
  {13, "Переход на строку по номеру", "Jump to string by number"},
  {14, "Установить множитель громкости инструмента", "Set volume amplifier value for instrument"},
  {15, "Установить глобальное смещение", "Set global offset"},
  {16, "Установить глобальную скорость", "Set global play speed"},
  {17, "Установить значение автотранспозиции инструмента", "Set autotransposition value of instrument"},
  {18, "Установить затухание хвоста инструмента", "Set fadeout for instrument tail"},
  {19, "Установить параметры эхо/повторов инструмента", "Set echo/repeating instrument params"},
  {20, "Установить параметры случ.разброса (хуманизации)", "Set params for random-shifting (humanization)"},
  {21, "Установить баланс стереоинструмента", "Set panning for stereo-instrument"},
  {22, "Поместить инструмент в X:Y точку", "Place instrument at X:Y point"},
  {23, "Перейти в процедуру по имени строки", "Jump to procedure by string name"},
  {24, "Вернуться из процедуры", "Return from procedure"},
};

}  // namespace

namespace Lg {

// Takes the word's index and not the word, so the caller must look the word up first. A failed
// lookup that yields -1 falls outside the range and leaves s as it was; clear s beforehand if old
// help must not stay on show.
void WBH(std::int32_t num, AnsiString& s) {
  // There are 25 words counted from 0, so the last index is 24. A word added at the end takes
  // index 25, and this bound has to rise with it.
  static const ui::TextTable table(0, 24, {kWBHRows});
  table.get(num, CurLang, s);
}

// Gives the description that belongs to the syntax line WBH returns for the same num; call both
// with one index to show a complete help entry.
void WBHT(std::int32_t num, AnsiString& s) {
  // This range is separate from the one in WBH, and the two must be changed together, or a new
  // word would get a syntax line but no title.
  static const ui::TextTable table(0, 24, {kWBHTRows});
  // The language is taken at the moment of the call, so a string fetched earlier keeps its old
  // language until it is fetched again.
  table.get(num, CurLang, s);
}

}  // namespace Lg
