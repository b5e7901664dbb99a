// For the benchmarks: a journal built in memory, month by month, and written at once as the
// accounting module's files (CNLC with its zero record first, CNLH with its zero byte first), so
// that a year of entries costs one write per file.
#pragma once

#include <map>
#include <string>

#include "foundation/paths.h"
#include "foundation/suite/diario_contabil.h"
#include "foundation/test_support.h"

class DiarioEmMemoria {
  public:
    // Appends the entry to its month, with the complement (followed by a zero byte) it points to.
    void Lanca(uint16_t iMesAno, REG_LANCAMENTO_CNLC lancamento, const std::string& complemento) {
        Mes& mes = meses_[iMesAno];
        lancamento.lComplemento = static_cast<uint32_t>(mes.complementos.size());
        mes.complementos += complemento;
        mes.complementos.push_back('\0');
        mes.registros.append(reinterpret_cast<const char*>(&lancamento), sizeof lancamento);
    }
    void Grava(const std::string& pasta) const {
        for (const auto& [mesAno, mes] : meses_) {
            GravaArquivo(JuntaCaminho(pasta, NomeArquivoLancamentos(mesAno)), mes.registros);
            GravaArquivo(JuntaCaminho(pasta, NomeArquivoComplementos(mesAno)), mes.complementos);
        }
    }

  private:
    struct Mes {
        std::string registros = std::string(sizeof(REG_LANCAMENTO_CNLC), '\0');
        std::string complementos = std::string(1, '\0');
    };
    std::map<uint16_t, Mes> meses_;
};
