// The writing side of the automatic and manual reconciliation runs: the counter is held from
// before the lists are read, the marks a cut run left are made first, the run's numbers are
// stored and its marks listed before any is made, and each reconciliation is marked on all its
// sides or, when a write fails, put back on the sides already written.
#include <algorithm>
#include <cstdio>

#include "server/statements/extrato_base.h"
#include "server/statements/reconciliation_counter.h"
#include "server/statements/reconciliation_group.h"
#include "server/statements/statement_records.h"

namespace {

// Turns a storage error code into an HRESULT.
HRESULT Falha(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

// Type 'X' marks a statement entry; its side is the entry's cTipoConciliacao, and the account is
// the bank pointer passed in.
RegistroMarca MarcaExtrato(const tagREGEXT_BANPS& e, uint16_t iConta) {
    RegistroMarca m{};
    m.cTipo = 'X';
    m.cLado = static_cast<uint8_t>(e.cTipoConciliacao);
    m.iFilial = e.iFilial;
    m.iConta = iConta;
    m.lPosicao = e.Posicao;
    m.lNumero = e.lNumeroConciliacao;
    return m;
}

}  // namespace

// Type 'T' marks a treasury record; FazMarca chooses the path by this type.
RegistroMarca MarcaTesouraria(uint16_t iMesAno, int32_t lPosicaoReg, char cLado, int32_t lOrigem,
                              uint16_t iDataDisponibilidade) {
    RegistroMarca m{};
    m.cTipo = 'T';
    m.cLado = static_cast<uint8_t>(cLado);
    m.iMesAno = iMesAno;
    m.lPosicao = static_cast<uint32_t>(lPosicaoReg);
    m.lOrigem = lOrigem;
    m.iDataDisponibilidade = iDataDisponibilidade;
    return m;
}

// Reads one entry by asking for a list of a single position.
HRESULT CExtratoBase::LeEntrada(uint16_t iFilial, uint16_t iConta, uint32_t lPosicao,
                                tagREGEXT_BANPS* e) {
    const auto posicao = static_cast<int32_t>(lPosicao);
    return BuscaRegistrosMovimento(iFilial, iConta, 1, &posicao, e);
}

// Takes the highest reconciliation number stored in any complement of the account, across all
// branches; entries whose pointer is 0 or whose complement cannot be read are skipped. Both files
// are closed for each branch before any failure is returned.
HRESULT CExtratoBase::MaiorNumeroDoBanco(uint16_t iConta, uint32_t* maior) {
    *maior = 0;
    for (uint16_t f : FiliaisComExtrato()) {
        SetNomeArquivo(iConta, f);
        if (!ExisteExtrato()) {
            continue;
        }
        HRESULT hr = AbreParParaLeitura(iConta, f);
        RegistroExtrato principal;
        RegistroComplemento complemento;
        int rc = 0;
        for (uint32_t n = 1; SUCCEEDED(hr) && (rc = m_arqExtrato.LeRegistro(n, &principal)) == 0;
             ++n) {
            const uint32_t ponteiro = LePonteiroComplemento(principal);
            if (ponteiro >= 1 && m_arqComplemento.LeRegistro(ponteiro, &complemento) == 0) {
                *maior = std::max(*maior, complemento.lNumeroConciliacao);
            }
        }
        m_arqExtrato.Fecha();
        m_arqComplemento.Fecha();
        if (FAILED(hr)) {
            return hr;
        }
        if (rc != kErroFimDeArquivo) {
            return Falha(rc);
        }
    }
    return S_OK;
}

// A treasury mark goes to the treasury module. A statement mark reads the entry, sets its side,
// number and 'S', and rewrites it at the same position, so doing it a second time stores the same
// fields.
HRESULT CExtratoBase::FazMarca(const RegistroMarca& m) {
    if (m.cTipo == 'T') {
        if (HRESULT hr = GaranteTesouraria(); FAILED(hr)) {
            return hr;
        }
        return m_tesouraria->GravaConciliacao(m.iMesAno, static_cast<int32_t>(m.lPosicao), 1,
                                              static_cast<int32_t>(m.lNumero), m.lOrigem,
                                              static_cast<char>(m.cLado), m.iDataDisponibilidade);
    }
    tagREGEXT_BANPS e{};
    if (HRESULT hr = LeEntrada(m.iFilial, m.iConta, m.lPosicao, &e); FAILED(hr)) {
        return hr;
    }
    e.cTipoConciliacao = static_cast<char>(m.cLado);
    e.lNumeroConciliacao = m.lNumero;
    e.Conciliado = 'S';
    int32_t posicao = 0;
    return GravaEx(m.iFilial, m.iConta, static_cast<int32_t>(m.lPosicao), e, m_lNumeroSessao,
                   &posicao);
}

// The order matters: the counter is opened first and held; marks a cut run left are then redone
// and the list concluded; and when the bank has no counter record, the counter is raised to the
// highest number already in the statements, so that new numbers do not repeat stored ones.
HRESULT CExtratoBase::IniciaRodada(ContadorConciliacao& contador, MarcasPendentes& marcas,
                                   uint16_t iPonteiroBanco) {
    if (HRESULT hr = contador.Abre(m_sDiretorio, iPonteiroBanco); FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = marcas.Abre(m_sDiretorio); FAILED(hr)) {
        return hr;
    }
    std::vector<RegistroMarca> pendentes;
    if (HRESULT hr = marcas.Pendentes(&pendentes); FAILED(hr)) {
        return hr;
    }
    for (const RegistroMarca& m : pendentes) {
        if (HRESULT hr = FazMarca(m); FAILED(hr)) {
            return hr;
        }
    }
    // The list is concluded only when something was pending.
    if (!pendentes.empty()) {
        if (HRESULT hr = marcas.Conclui(); FAILED(hr)) {
            return hr;
        }
    }
    if (!contador.TemRegistroDoBanco()) {
        uint32_t maior = 0;
        if (HRESULT hr = MaiorNumeroDoBanco(iPonteiroBanco, &maior); FAILED(hr)) {
            return hr;
        }
        contador.ElevaPara(maior);
    }
    return S_OK;
}

// Restores each statement entry read before the group was written, then clears each treasury mark
// with number 0 and date 0. A failure does not stop the other restores; the last failure is
// returned.
HRESULT CExtratoBase::DesfazGrupo(const std::vector<tagREGEXT_BANPS>& originais,
                                  const std::vector<RegistroMarca>& tesouraria,
                                  uint16_t iPonteiroBanco) {
    HRESULT resultado = S_OK;
    for (const tagREGEXT_BANPS& e : originais) {
        // An entry whose failed rewrite left it as it was needs nothing.
        tagREGEXT_BANPS atual{};
        if (SUCCEEDED(LeEntrada(e.iFilial, iPonteiroBanco, e.Posicao, &atual)) &&
            atual.lNumeroConciliacao == e.lNumeroConciliacao &&
            atual.cTipoConciliacao == e.cTipoConciliacao && atual.Conciliado == e.Conciliado) {
            continue;
        }
        int32_t posicao = 0;
        if (HRESULT hr = GravaEx(e.iFilial, iPonteiroBanco, static_cast<int32_t>(e.Posicao), e,
                                 m_lNumeroSessao, &posicao);
            FAILED(hr)) {
            resultado = hr;
        }
    }
    for (const RegistroMarca& m : tesouraria) {
        if (HRESULT hr =
                m_tesouraria->GravaConciliacao(m.iMesAno, static_cast<int32_t>(m.lPosicao), 0, 0,
                                               m.lOrigem, static_cast<char>(m.cLado), 0);
            FAILED(hr)) {
            resultado = hr;
        }
    }
    return resultado;
}

// The original of each entry is read just before it is rewritten, so originals holds only the
// entries that were reached. The first failure stops the statement writes, and the treasury marks
// are made only when all of those succeeded.
HRESULT CExtratoBase::GravaGrupo(const GrupoConciliacao& grupo, uint16_t iPonteiroBanco,
                                 bool* desfeito) {
    std::vector<tagREGEXT_BANPS> originais;
    std::vector<RegistroMarca> marcadas;
    HRESULT hr = S_OK;
    for (const tagREGEXT_BANPS& e : grupo.extratos) {
        tagREGEXT_BANPS original{};
        if (hr = LeEntrada(e.iFilial, iPonteiroBanco, e.Posicao, &original); FAILED(hr)) {
            break;
        }
        originais.push_back(original);
        int32_t posicao = 0;
        if (hr = GravaEx(e.iFilial, iPonteiroBanco, static_cast<int32_t>(e.Posicao), e,
                         m_lNumeroSessao, &posicao);
            FAILED(hr)) {
            break;
        }
    }
    for (size_t i = 0; SUCCEEDED(hr) && i < grupo.tesouraria.size(); ++i) {
        hr = FazMarca(grupo.tesouraria[i]);
        if (SUCCEEDED(hr)) {
            marcadas.push_back(grupo.tesouraria[i]);
        }
    }
    *desfeito = SUCCEEDED(hr) || SUCCEEDED(DesfazGrupo(originais, marcadas, iPonteiroBanco));
    return hr;
}

HRESULT CExtratoBase::GravaGrupos(ContadorConciliacao& contador, MarcasPendentes& marcas,
                                  uint16_t iPonteiroBanco, std::vector<GrupoConciliacao>& grupos,
                                  size_t* feitos) {
    *feitos = 0;
    if (grupos.empty()) {
        return S_OK;
    }
    // Numbers follow one another from the counter: with Ultimo 40 and three groups, the groups get
    // 41, 42 and 43. The numbers are also written into grupos, which the caller sees.
    uint32_t numero = contador.Ultimo();
    std::vector<RegistroMarca> lista;
    for (GrupoConciliacao& g : grupos) {
        ++numero;
        for (tagREGEXT_BANPS& e : g.extratos) {
            e.lNumeroConciliacao = numero;
            lista.push_back(MarcaExtrato(e, iPonteiroBanco));
        }
        for (RegistroMarca& t : g.tesouraria) {
            t.lNumero = numero;
            lista.push_back(t);
        }
    }
    // The numbers are reserved and the marks registered before any write, so a run that is cut off
    // leaves a list that IniciaRodada completes on the next run.
    if (HRESULT hr = contador.Reserva(static_cast<uint32_t>(grupos.size())); FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = marcas.Registra(lista); FAILED(hr)) {
        return hr;
    }
    for (const GrupoConciliacao& g : grupos) {
        bool desfeito = true;
        if (HRESULT hr = GravaGrupo(g, iPonteiroBanco, &desfeito); FAILED(hr)) {
            // When the sides already written could not be put back, the list stays, and the next
            // run of the company completes every reconciliation of it.
            if (desfeito) {
                // Once a failed group is put back, nothing is left pending, so the list is
                // concluded; later groups are not tried, and their reserved numbers stay unused.
                marcas.Conclui();
            }
            return hr;
        }
        // feitos counts the groups that were written in full before any failure.
        ++*feitos;
    }
    return marcas.Conclui();
}
