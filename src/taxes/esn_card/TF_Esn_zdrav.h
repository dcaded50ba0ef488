#pragma once

#include "taxes/esn_card/TF_Esn2.h"

// The monthly social-tax card of a health-care organisation (caption "-"): the card TF_Esn2 with
// the month's pay and sick pay entered by their sources of financing, which make up the gross
// and the sick pay when a box is left. What else differs is TF_Esn2's table for CardKind::HealthCare.
class TF_Esn_zdrav : public TF_Esn2 {
    Q_OBJECT
public:
    TF_Esn_zdrav(TDM& dm, const Employee& employee, const QString& periodText, QWidget* parent = nullptr)
        : TF_Esn2(dm, employee, periodText, esn::CardKind::HealthCare, parent) {}
};
