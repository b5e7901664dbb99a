// A temporary installation with a "Relatorios" folder for the builder's tests, and a small report
// fed through the builder.
#pragma once

#include <string>
#include <vector>

#include "foundation/test_support.h"
#include "server/reports/builder/monta_relatorio.h"

class InstalacaoRelatorios {
  public:
    InstalacaoRelatorios();

    std::string Pasta() const { return hives_.Pasta().Em("Relatorios"); }
    std::string Em(const std::string& nome) const { return Pasta() + "/" + nome; }
    // The names in the folder, sorted.
    std::vector<std::string> Nomes() const;
    void GravaModelo(const std::string& nome, const std::string& texto) const;

  private:
    HivesTemporarios hives_;
};

// The model of the small report: date, document, amount, history.
extern const char kModeloPequeno[];

// Inicializa for code CBN and the output name, with the company "EMPRESA 1".
HRESULT IniciaPequeno(CMontaRelatorio& m, const std::string& arquivo = "saida.txt",
                      const std::string& modelo = "");
// One line of the small report: date number, document, amount in ten-thousandths, history.
HRESULT LinhaPequena(CMontaRelatorio& m, uint16_t data, int32_t documento, int64_t valor,
                     const std::string& historico, bool declara);
