// For tests and benchmarks: journal files written entry by entry into a folder, a
// history-permission server that answers the codes given to it, and a history source that knows
// no history.
#pragma once

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/suite/diario_contabil.h"
#include "foundation/suite/fabrica_servicos.h"
#include "foundation/suite/permissao_historico.h"
#include "server/settings/fonte_historicos.h"

inline REG_LANCAMENTO_CNLC Lancamento(uint8_t dia, int64_t valor, uint16_t debito, uint16_t credito,
                                      int16_t historico = 0, int16_t filial = 1,
                                      int32_t documento = 0) {
    REG_LANCAMENTO_CNLC r{};
    r.cDia = dia;
    r.vValor = CURRENCY{valor};
    r.iContaDebito = debito;
    r.iContaCredito = credito;
    r.iHistorico = historico;
    r.iFilial = filial;
    r.lDocumento = documento;
    return r;
}

class DiarioTeste {
  public:
    explicit DiarioTeste(std::string pasta) : pasta_(std::move(pasta)) {}

    // Appends the entry (with its complement, written followed by a zero byte, when not empty) to
    // the files of its month and rewrites them; the entry's record number.
    int32_t Lanca(uint16_t iMesAno, REG_LANCAMENTO_CNLC reg, const std::string& complemento = "") {
        Mes& mes = meses_[iMesAno];
        if (!complemento.empty()) {
            reg.lComplemento = static_cast<uint32_t>(mes.complementos.size());
            mes.complementos += complemento;
            mes.complementos.push_back('\0');
        }
        mes.registros.append(reinterpret_cast<const char*>(&reg), sizeof reg);
        Grava(NomeArquivoLancamentos(iMesAno), mes.registros);
        Grava(NomeArquivoComplementos(iMesAno), mes.complementos);
        return static_cast<int32_t>(mes.registros.size() / sizeof reg - 1);
    }

  private:
    struct Mes {
        std::string registros = std::string(sizeof(REG_LANCAMENTO_CNLC), '\0');
        std::string complementos = std::string(1, '\0');
    };
    void Grava(const std::string& nome, const std::string& bytes) const {
        std::ofstream(JuntaCaminho(pasta_, nome), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string pasta_;
    std::map<uint16_t, Mes> meses_;
};

// The history-permission server: the codes of `restritos` (at most the 100 the caller asks for)
// for every user, or the failure `falha`.
class PermissoesFalsas final : public IHistoryPermissions {
  public:
    PermissoesFalsas(std::shared_ptr<std::vector<int16_t>> restritos, HRESULT falha)
        : restritos_(std::move(restritos)), falha_(falha) {}
    HRESULT Inicializa(const std::string&) override { return S_OK; }
    HRESULT RestrictedHistories(uint16_t, std::span<int16_t> codigos) override {
        std::fill(codigos.begin(), codigos.end(), int16_t{0});
        std::copy_n(restritos_->begin(), std::min(restritos_->size(), codigos.size()),
                    codigos.begin());
        return falha_;
    }

  private:
    std::shared_ptr<std::vector<int16_t>> restritos_;
    HRESULT falha_;
};

inline void RegistraPermissoesFalsas(FabricaServicos& fabrica,
                                     std::shared_ptr<std::vector<int16_t>> restritos,
                                     HRESULT falha = S_OK) {
    fabrica.Registra(IHistoryPermissions::kClasse, [restritos, falha] {
        return std::make_unique<PermissoesFalsas>(restritos, falha);
    });
}

class FonteHistoricosVazia final : public IFonteHistoricos {
  public:
    HRESULT Inicializa(const std::string&, uint16_t, int32_t) override { return S_OK; }
    HRESULT LeHistorico(int32_t, uint8_t*, size_t) override { return S_OK; }
};

inline FabricaFonteHistoricos FabricaFonteHistoricosVazia() {
    return [] { return std::make_unique<FonteHistoricosVazia>(); };
}
