// src/imaging/effect_samples.h: the sample pictures beside the two-way choices.
#pragma once

class TImageList;

namespace imaging {
// Number of sample pictures: 0 and 1 are blank, 2..64 come in pairs (option 0, option 1).
constexpr int kEffectSampleCount = 65;
// Appends the sample pictures (50 x 50) to list, so that picture n has index n.
void draw_effect_samples(TImageList* list);
}  // namespace imaging
