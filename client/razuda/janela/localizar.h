// "Localizar": asks for a text and selects the next row of a list whose shown values hold it.
#pragma once

class QAbstractItemView;
class QString;
class QWidget;

void Localizar(QAbstractItemView* lista, QWidget* dono);
// The next row after `depois` (wrapping around) with a shown value holding `texto`, without
// regard to case; -1 when none.
int ProximaLinhaCom(const QAbstractItemView* lista, const QString& texto, int depois);
