// CampoHistorico: the history field. The user types the code of one of the company's standard
// histories; the field gives that history's number and name.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <map>
#include <string>

#include "foundation/hresult.h"

class CampoHistorico : public QLineEdit {
    Q_OBJECT

  public:
    explicit CampoHistorico(QWidget* pai = nullptr);

    // Reads the company's histories from the suite; its HRESULT (the field then knows none).
    HRESULT Inicializa(const std::string& empresa, uint16_t usuario, int32_t sessao);

    // The number of the history whose code is typed (a code of digits also matches the same
    // number written with other leading zeros); 0 when empty or unknown.
    int32_t Indhis() const;
    // The name of history `indice`, Windows-1252 as the suite keeps it; empty when unknown.
    std::string Nome(int32_t indice) const;
    // The code of history `indice`, Windows-1252; empty when unknown.
    std::string Codigo(int32_t indice) const;
    // Shows the code of history `indice` (0 or an unknown one empties the field).
    void SetIndice(int32_t indice);

  private:
    struct Historico {
        std::string codigo;
        std::string nome;
    };
    std::map<int32_t, Historico> historicos_;
};
