/*
 * Builds the description of a treasury entry: the first line of its complement, or else the text
 * of its standard history. The treasury object and the history connection are opened on the first
 * call that needs them and kept for later calls. A failure to open either is remembered, so later
 * entries get blank text instead of a retry.
 */
#include "client/sugestoes/descricoes_tesouraria.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

// Trims only spaces, tabs and carriage returns; text that is all blank gives an empty string.
std::string SemBrancos(std::string_view texto) {
    const size_t inicio = texto.find_first_not_of(" \t\r");
    if (inicio == std::string_view::npos) {
        return {};
    }
    const size_t fim = texto.find_last_not_of(" \t\r");
    return std::string(texto.substr(inicio, fim - inicio + 1));
}

}  // namespace

DescricoesTesouraria::DescricoesTesouraria(std::string empresa, uint16_t usuario, int32_t sessao)
    : empresa_(std::move(empresa)), usuario_(usuario), sessao_(sessao) {}

// The history connection is finalised only when its Inicializa succeeded.
DescricoesTesouraria::~DescricoesTesouraria() {
    if (historicosProntos_ == 1) {
        historicos_.Finaliza();
    }
}

std::string DescricoesTesouraria::Descricao(const tagREG_TESOURARIA_CONCILIACAO& t) {
    // Creation is tried once; tesourariaFalhou_ stops a retry for every entry after a failure.
    if (!tesouraria_ && !tesourariaFalhou_) {
        tesourariaFalhou_ = FAILED(CriaEInicializa(tesouraria_, [this](ITreasury& servidor) {
            return servidor.Inicializa(empresa_, usuario_, sessao_);
        }));
    }
    std::string complemento;
    if (tesouraria_) {
        tagREG_TESOURARIA_CONCILIACAO lido{};
        // The result of the lookup is not checked; on failure complemento stays empty and the
        // standard history is tried.
        tesouraria_->BuscaComplementoLancamento(t.lPosicaoReg, MesAnoDaData(t.iDataLancamento),
                                                &lido, &complemento);
    }
    // Only the text before the first newline counts; with no newline, find gives npos and the
    // whole complement is taken.
    std::string linha = SemBrancos(std::string_view(complemento).substr(0, complemento.find('\n')));
    // A non-blank complement wins. A history pointer of 0 means there is no standard history, so
    // the connection is never opened for such entries.
    if (!linha.empty() || t.iPonteiroHistorico == 0) {
        return linha;
    }
    if (historicosProntos_ < 0) {
        // An Inicializa result of zero or more counts as success, which sets the state to 1
        // (ready).
        historicosProntos_ = historicos_.Inicializa(empresa_, usuario_, sessao_) >= 0 ? 1 : 0;
    }
    REG_HISTORICO historico{};
    if (historicosProntos_ == 0 || historicos_.Le(t.iPonteiroHistorico, historico) != 0) {
        return {};
    }
    // cDescricao is a fixed array that may fill up without a terminator, so strnlen bounds the
    // read before the CP1252 text is converted to UTF-8.
    return SemBrancos(Cp1252ParaUtf8(std::string_view(
        historico.cDescricao, strnlen(historico.cDescricao, sizeof historico.cDescricao))));
}
