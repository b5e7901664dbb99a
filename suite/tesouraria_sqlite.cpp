// The treasury's entries: queries by window, banks and open sides, and reconciliation marks.
#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <vector>

#include "foundation/suite/tesouraria.h"
#include "suite/empresa_suite.h"
#include "suite/esquema.h"
#include "suite/servicos_sqlite.h"

namespace {

// Shared by the single-entry reads, the batch read and the mark update; the values after the
// company are bound in order as month-year, then position.
constexpr const char* kSqlLancamento =
    "SELECT registro FROM tesouraria WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3";

// "3\n12\n" -> {3, 12}; false for anything else than numbers each ended by a line feed.
bool LeListaBancos(const std::string& texto, std::set<uint16_t>& bancos) {
    // An empty text passes with an empty set, which Atende treats as every bank.
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t fim = texto.find('\n', i);
        // A missing final line feed, or two line feeds in a row, makes the text fail, so 3 with no
        // line feed is rejected.
        if (fim == std::string::npos || fim == i) {
            return false;
        }
        unsigned valor = 0;
        const auto r = std::from_chars(texto.data() + i, texto.data() + fim, valor);
        // The number must fill the whole line and fit in 16 bits, so 3a or 70000 fail; from_chars
        // also refuses signs and leading spaces. Repeated banks collapse into one entry in the
        // set.
        if (r.ec != std::errc() || r.ptr != texto.data() + fim || valor > 0xFFFF) {
            return false;
        }
        bancos.insert(static_cast<uint16_t>(valor));
        i = fim + 1;
    }
    return true;
}

// The entry moves one of the listed banks (any bank with an empty list); with `abertos`, one of
// those sides is still open.
bool Atende(const tagREG_TESOURARIA_CONCILIACAO& r, const REG_FILTRO_TESOURARIA& filtro,
            const std::set<uint16_t>& bancos) {
    // Deleted entries never match, and when cSemPrevisao is 'S', forecast entries are dropped as
    // well.
    if (r.cStatusExcluido == 'S' || (filtro.cSemPrevisao == 'S' && r.cStatusPrevisao == 'S')) {
        return false;
    }
    // An account pointer of 0 means the side is unused, so that side never counts as listed, even
    // with an empty list.
    const auto listada = [&](uint16_t conta) {
        return conta != 0 && (bancos.empty() || bancos.count(conta) != 0);
    };
    const bool entrada = listada(r.iPonteiroContaEnt);
    const bool saida = listada(r.iPonteiroContaSai);
    // With 'A', a side counts only if it is listed and its reconciliation number is still 0. For
    // example, with banks {3}, an entry side on bank 3 already reconciled and an exit side of 0,
    // the entry is left out.
    if (filtro.cSomenteAbertos == 'A') {
        return (entrada && r.lNumeroConciliacaoEnt == 0) || (saida && r.lNumeroConciliacaoSai == 0);
    }
    // Without the open filter, an empty list accepts any non-deleted entry, even one with both
    // sides 0.
    return bancos.empty() || entrada || saida;
}

// Queries run in two steps over shared state. BuscaQuantidadeLancamentos stores the matching
// month-year and position pairs in resultado_ and returns their count, and
// BuscaApenasPonteirosLancamentos then copies those pairs out. BuscaRegistrosLancamentos reads the
// records for whatever pairs the caller passes.
class TesourariaSqlite : public ITreasury {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    // The record and the complement come from two reads of the same row. The complement is cleared
    // first and stays empty if the record read fails.
    HRESULT BuscaComplementoLancamento(int32_t lPosicaoReg, uint16_t iMesAno,
                                       tagREG_TESOURARIA_CONCILIACAO* reg,
                                       std::string* bsComplemento) override {
        bsComplemento->clear();
        HRESULT hr = empresa_.LeRegistro(kSqlLancamento, *reg, iMesAno, lPosicaoReg);
        if (SUCCEEDED(hr)) {
            Comando cmd = empresa_.Banco().Prepara(
                "SELECT complemento FROM tesouraria "
                "WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3");
            cmd.Liga(1, empresa_.Id()).Liga(2, iMesAno).Liga(3, lPosicaoReg);
            if (cmd.Proximo()) {
                *bsComplemento = cmd.Texto(0);
            }
            hr = cmd.Falhou() ? SUITE_E_BANCO : S_OK;
        }
        return hr;
    }

    HRESULT BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA filtro, const std::string& bsBancos,
                                       int32_t, int32_t* lQuantidade) override {
        *lQuantidade = 0;
        // Cleared before the validation, so after a failed call there is nothing left to fetch.
        resultado_.clear();
        std::set<uint16_t> bancos;
        if (!LeListaBancos(bsBancos, bancos)) {
            return E_INVALIDARG;
        }
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        // 'D' filters on the availability date and any other value on the entry date. Both keep
        // the entry-date order, with month-year and position breaking ties.
        Comando cmd = empresa_.Banco().Prepara(
            filtro.cSeletorData == 'D'
                ? "SELECT mesano, posicao, registro FROM tesouraria WHERE empresa = ?1 AND "
                  "data_disponibilidade BETWEEN ?2 AND ?3 "
                  "ORDER BY data_lancamento, mesano, posicao"
                : "SELECT mesano, posicao, registro FROM tesouraria WHERE empresa = ?1 AND "
                  "data_lancamento BETWEEN ?2 AND ?3 ORDER BY data_lancamento, mesano, posicao");
        cmd.Liga(1, empresa_.Id());
        cmd.Liga(2, ColunaData(static_cast<uint16_t>(filtro.lDataInicial)));
        // A final date of 0 means no upper bound.
        cmd.Liga(3, filtro.lDataFinal == 0 ? std::numeric_limits<int64_t>::max()
                                           : ColunaData(static_cast<uint16_t>(filtro.lDataFinal)));
        while (cmd.Proximo()) {
            tagREG_TESOURARIA_CONCILIACAO r;
            // A record that cannot be decoded returns before the count is written, so the caller
            // sees 0.
            if (!cmd.Registro(2, r)) {
                return SUITE_E_BANCO;
            }
            if (Atende(r, filtro, bancos)) {
                resultado_.push_back(
                    {static_cast<uint16_t>(cmd.Inteiro(0)), static_cast<int32_t>(cmd.Inteiro(1))});
            }
        }
        *lQuantidade = static_cast<int32_t>(resultado_.size());
        return cmd.Falhou() ? SUITE_E_BANCO : S_OK;
    }

    // Copies at most as many pairs as the last count found: asking for 5 when 3 matched fills 3
    // slots and leaves the rest unchanged. A count of zero with a null array is accepted.
    HRESULT BuscaApenasPonteirosLancamentos(int32_t lQuantidade,
                                            REG_PONTEIRO_TESOURARIA* ponteiros) override {
        if (lQuantidade < 0) {
            return E_INVALIDARG;
        }
        if (lQuantidade > 0 && ponteiros == nullptr) {
            return E_POINTER;
        }
        std::copy_n(resultado_.begin(), std::min<std::size_t>(resultado_.size(), lQuantidade),
                    ponteiros);
        return S_OK;
    }

    // Each record is read fresh from the table. The first failure is returned at once, with the
    // earlier slots already filled.
    HRESULT BuscaRegistrosLancamentos(int32_t lQuantidade, const REG_PONTEIRO_TESOURARIA* ponteiros,
                                      tagREG_TESOURARIA_CONCILIACAO* registros) override {
        if (lQuantidade < 0) {
            return E_INVALIDARG;
        }
        if (lQuantidade > 0 && (ponteiros == nullptr || registros == nullptr)) {
            return E_POINTER;
        }
        for (int32_t i = 0; i < lQuantidade; ++i) {
            const HRESULT hr = empresa_.LeRegistro(kSqlLancamento, registros[i],
                                                   ponteiros[i].iMesAno, ponteiros[i].lPosicaoReg);
            if (FAILED(hr)) {
                return hr;
            }
        }
        return S_OK;
    }

    // Marking (lMarca 1) needs a non-zero number and an automatic or manual origin. Unmarking (0)
    // ignores both and clears the side's number and type. Only the chosen side, 'E' or 'S',
    // changes.
    HRESULT GravaConciliacao(uint16_t iMesAno, int32_t lPosicaoReg, int32_t lMarca, int32_t lNumero,
                             int32_t lOrigem, char cLado, uint16_t iDataDisponibilidade) override {
        const bool marca = lMarca == 1;
        const bool origemValida =
            lOrigem == kOrigemConciliacaoAutomatica || lOrigem == kOrigemConciliacaoManual;
        if ((cLado != 'E' && cLado != 'S') || (lMarca != 0 && lMarca != 1) ||
            (marca && (lNumero == 0 || !origemValida))) {
            return E_INVALIDARG;
        }
        tagREG_TESOURARIA_CONCILIACAO r;
        const HRESULT hr = empresa_.LeRegistro(kSqlLancamento, r, iMesAno, lPosicaoReg);
        if (FAILED(hr)) {
            return hr;
        }
        // The type byte is 'A' for automatic, 'M' for manual and 0 when unmarked.
        const uint8_t tipo =
            !marca ? 0 : (lOrigem == kOrigemConciliacaoAutomatica ? uint8_t{'A'} : uint8_t{'M'});
        const int32_t numero = marca ? lNumero : 0;
        if (cLado == 'E') {
            r.lNumeroConciliacaoEnt = numero;
            r.cTipoConciliacaoE = tipo;
        } else {
            r.lNumeroConciliacaoSai = numero;
            r.cTipoConciliacaoS = tipo;
        }
        // This runs while r still holds the old availability date, which GuardaDisponibilidade has
        // to save before the new date overwrites it.
        if (HRESULT guardada =
                marca ? GuardaDisponibilidade(iMesAno, lPosicaoReg, cLado, r, iDataDisponibilidade)
                      : DevolveDisponibilidade(iMesAno, lPosicaoReg, cLado, r);
            FAILED(guardada)) {
            return guardada;
        }
        // A non-zero date wins even when unmarking, replacing the date that DevolveDisponibilidade
        // just put back.
        if (iDataDisponibilidade != 0) {
            r.iDataDisponibilidade = iDataDisponibilidade;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "UPDATE tesouraria SET registro = ?4, data_disponibilidade = ?5 "
            "WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3");
        cmd.Liga(1, empresa_.Id()).Liga(2, iMesAno).Liga(3, lPosicaoReg).LigaRegistro(4, r);
        // The column is kept in step with the record so that the 'D' query in
        // BuscaQuantidadeLancamentos sees the new date.
        cmd.Liga(5, ColunaData(DataDisponivel(r)));
        return cmd.Executa();
    }

  private:
    // A mark that moves the availability date keeps the date it replaces (the first one, when the
    // side is marked again), so that opening the side again puts it back.
    HRESULT GuardaDisponibilidade(uint16_t iMesAno, int32_t lPosicaoReg, char cLado,
                                  const tagREG_TESOURARIA_CONCILIACAO& r, uint16_t nova) {
        // With no new date, or the same date again, there is nothing to save.
        if (nova == 0 || nova == r.iDataDisponibilidade) {
            return S_OK;
        }
        // The schema script runs before each use of disponibilidade_anterior.
        if (HRESULT hr = empresa_.Banco().ExecutaScript(kEsquemaDisponibilidadeAnterior);
            FAILED(hr)) {
            return hr;
        }
        // OR IGNORE keeps the first saved date. A mark that moves day 5 to day 10 saves 5, marking
        // again to day 12 still keeps 5, and opening the side restores 5.
        Comando cmd = empresa_.Banco().Prepara(
            "INSERT OR IGNORE INTO disponibilidade_anterior (empresa, mesano, posicao, lado, data) "
            "VALUES (?1, ?2, ?3, ?4, ?5)");
        cmd.Liga(1, empresa_.Id()).Liga(2, iMesAno).Liga(3, lPosicaoReg);
        cmd.Liga(4, std::string_view(&cLado, 1)).Liga(5, r.iDataDisponibilidade);
        return cmd.Executa();
    }

    // Opening a side again puts back the availability date its mark replaced.
    HRESULT DevolveDisponibilidade(uint16_t iMesAno, int32_t lPosicaoReg, char cLado,
                                   tagREG_TESOURARIA_CONCILIACAO& r) {
        if (HRESULT hr = empresa_.Banco().ExecutaScript(kEsquemaDisponibilidadeAnterior);
            FAILED(hr)) {
            return hr;
        }
        const auto Liga = [&](Comando& cmd) {
            cmd.Liga(1, empresa_.Id()).Liga(2, iMesAno).Liga(3, lPosicaoReg);
            cmd.Liga(4, std::string_view(&cLado, 1));
        };
        Comando busca = empresa_.Banco().Prepara(
            "SELECT data FROM disponibilidade_anterior "
            "WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3 AND lado = ?4");
        Liga(busca);
        // With no saved date, r keeps its date, and the call succeeds unless the lookup itself
        // failed.
        if (!busca.Proximo()) {
            return busca.Falhou() ? SUITE_E_BANCO : S_OK;
        }
        r.iDataDisponibilidade = static_cast<uint16_t>(busca.Inteiro(0));
        // The saved row is deleted so that the next mark saves a fresh date.
        Comando apaga = empresa_.Banco().Prepara(
            "DELETE FROM disponibilidade_anterior "
            "WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3 AND lado = ?4");
        Liga(apaga);
        return apaga.Executa();
    }

    EmpresaSuite empresa_;
    // Holds the pairs from the last count, which BuscaApenasPonteirosLancamentos copies out.
    std::vector<REG_PONTEIRO_TESOURARIA> resultado_;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovaTesourariaSqlite() {
    return std::make_unique<TesourariaSqlite>();
}
