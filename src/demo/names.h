#pragma once

#include "demo/random.h"

#include <QString>

namespace synth {

struct PersonName {
    QString fam, ima, otch;
};

// A Russian name of the given sex: surname, first name and patronymic in that sex's forms
// (Кузнецов / Кузнецова, Сергеевич / Сергеевна).
PersonName makeName(Random& random, bool female);

} // namespace synth
