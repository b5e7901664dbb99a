/*
 * Reads a JSON load file into a Carga. LeCarga reads the whole file, parses it while refusing
 * duplicate keys, and passes the root to LeitorCarga. LeitorCarga walks the sections in a fixed
 * order, so each number a later section refers to (branch, history, account, payment form,
 * document type, bank account) is already in its set. Each object may hold only the fields listed
 * for it. Failed checks go through NoJson::Falha; LeCarga turns an ErroJson into E_INVALIDARG with
 * the file name and JSON path, and any other exception into E_FAIL.
 */
#include "suite/carga.h"

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/dates.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/documentos.h"
#include "foundation/text.h"
#include "suite/esquema.h"
#include "suite/leitor_json.h"

namespace {

// Checks the sections in the order their references need, whatever their order in the file.
class LeitorCarga {
  public:
    explicit LeitorCarga(Carga& carga) : c_(carga) {}

    // Branches, histories and accounts come before users, banks and entries; banks before
    // treasury; payment forms and document types before treasury items. "empresa" and "filiais"
    // are required, and the other lists may be missing.
    void Le(const NoJson& raiz) {
        raiz.SomenteCampos({"empresa", "filiais", "usuarios", "plano_contas", "historicos",
                            "formas_pagamento", "tipos_documento", "contas_bancarias", "tesouraria",
                            "saldos_contabeis", "configuracao_conciliacao",
                            "lancamentos_contabeis"});
        Empresa(raiz.Campo("empresa"));
        for (const NoJson& no : raiz.Campo("filiais").Lista()) {
            Filial(no);
        }
        for (const NoJson& no : raiz.ListaOu("historicos")) {
            Historico(no);
        }
        for (const NoJson& no : raiz.ListaOu("plano_contas")) {
            Conta(no);
        }
        for (const NoJson& no : raiz.ListaOu("formas_pagamento")) {
            Documento(no, kDocumentoFormaPagamento, 255, formas_);
        }
        for (const NoJson& no : raiz.ListaOu("tipos_documento")) {
            Documento(no, kDocumentoTipo, 65535, tipos_);
        }
        for (const NoJson& no : raiz.ListaOu("usuarios")) {
            Usuario(no);
        }
        for (const NoJson& no : raiz.ListaOu("contas_bancarias")) {
            Banco(no);
        }
        for (const NoJson& no : raiz.ListaOu("tesouraria")) {
            Tesouraria(no);
        }
        for (const NoJson& no : raiz.ListaOu("saldos_contabeis")) {
            SaldoInicial(no);
        }
        if (const auto no = raiz.Opcional("configuracao_conciliacao")) {
            no->SomenteCampos({"clientes", "fornecedores"});
            if (const auto cli = no->Opcional("clientes")) {
                Configuracao(*cli, kConfiguracaoClientes);
            }
            if (const auto forn = no->Opcional("fornecedores")) {
                Configuracao(*forn, kConfiguracaoFornecedores);
            }
        }
        for (const NoJson& no : raiz.ListaOu("lancamentos_contabeis")) {
            Lancamento(no);
        }
    }

  private:
    // A number that must be new in its list.
    static uint16_t Novo(const NoJson& no, int64_t maximo, std::set<uint16_t>& vistos) {
        // The number must lie in 1..maximo; a failed set insertion means it was seen before. Every
        // maximum passed here is at most 65535, so the cast keeps the value.
        const auto n = static_cast<uint16_t>(no.Inteiro(1, maximo));
        if (!vistos.insert(n).second) {
            no.Falha("número " + std::to_string(n) + " repetido");
        }
        return n;
    }
    // A number that must name an existing record of a list (0 allowed when `zero`).
    static uint16_t Existente(const NoJson& no, const std::set<uint16_t>& conhecidos,
                              const char* lista, bool zero) {
        const auto n = static_cast<uint16_t>(no.Inteiro(0, 65535));
        // With zero allowed, 0 means "none" and skips the lookup; otherwise 0 has to be in the
        // set, which never happens because Novo starts at 1.
        if ((n != 0 || !zero) && conhecidos.count(n) == 0) {
            no.Falha(std::to_string(n) + " não está em " + lista);
        }
        return n;
    }
    uint16_t ExistenteOu(const NoJson& pai, const char* nome, const std::set<uint16_t>& conhecidos,
                         const char* lista) {
        const auto no = pai.Opcional(nome);
        // A missing optional reference comes back as 0.
        return no ? Existente(*no, conhecidos, lista, true) : 0;
    }
    static CURRENCY Positivo(const NoJson& no) {
        const CURRENCY v = no.Valor();
        // int64 is the raw scaled amount, so zero and negative values both fail.
        if (v.int64 <= 0) {
            no.Falha("o valor deve ser maior que zero");
        }
        return v;
    }

    void Empresa(const NoJson& no) {
        no.SomenteCampos({"razao_social", "periodo_inicial", "periodo_final", "inicio_conciliacao",
                          "ano_quatro_digitos", "usa_codigo_movimento", "classes_credoras"});
        REG_EMPRESA& e = c_.empresa;
        CopiaCampo(e.cRazaoSocial, no.Campo("razao_social").Texto(sizeof e.cRazaoSocial - 1));
        e.iDataInicioPeriodo = no.Campo("periodo_inicial").Data();
        const NoJson fim = no.Campo("periodo_final");
        e.iDataFimPeriodo = fim.Data();
        // A negative day count means the end comes before the start; equal dates pass.
        if (DiasEntre(e.iDataInicioPeriodo, e.iDataFimPeriodo) < 0) {
            fim.Falha("o período termina antes de começar");
        }
        // The reconciliation start defaults to the period start.
        e.iDataInicioConciliacao = no.DataOu("inicio_conciliacao", e.iDataInicioPeriodo);
        e.cAnoQuatroDigitos = no.LogicoOu("ano_quatro_digitos", false);
        c_.parametrosFilial.cUsaCodigoMovimento = no.LogicoOu("usa_codigo_movimento", false);
        // Every class starts as debit; each digit 0 to 9 listed turns its class to 'C'.
        std::memset(c_.parametrosPlano.cNatureza, 'D', sizeof c_.parametrosPlano.cNatureza);
        for (const NoJson& d : no.ListaOu("classes_credoras")) {
            c_.parametrosPlano.cNatureza[d.Inteiro(0, 9)] = 'C';
        }
    }

    void Filial(const NoJson& no) {
        no.SomenteCampos({"numero", "codigo", "nome"});
        // Branch numbers run from 1 to 999 and are remembered in filiais_ for later references.
        Carga::Filial f{Novo(no.Campo("numero"), 999, filiais_), {}};
        f.reg.iCodigo = static_cast<uint16_t>(no.Campo("codigo").Inteiro(0, 65535));
        CopiaCampo(f.reg.cNome, no.Campo("nome").Texto(sizeof f.reg.cNome - 1));
        c_.filiais.push_back(f);
    }

    void Historico(const NoJson& no) {
        no.SomenteCampos({"numero", "codigo", "descricao"});
        Carga::Historico h{Novo(no.Campo("numero"), 32767, historicos_), {}, {}};
        h.reg.iNumero = h.numero;
        CopiaCampo(h.reg.cCodigo, no.Campo("codigo").Texto(sizeof h.reg.cCodigo - 1));
        const std::string descricao = no.Campo("descricao").Texto(sizeof h.reg.cDescricao - 1);
        CopiaCampo(h.reg.cDescricao, descricao);
        // The description is kept twice: as record bytes and as a UTF-8 name.
        h.nome = Cp1252ParaUtf8(descricao);
        c_.historicos.push_back(h);
    }

    void Conta(const NoJson& no) {
        no.SomenteCampos({"numero", "classificacao", "codigo", "codigo_reduzido", "nome", "tipo",
                          "natureza", "caracteristica"});
        // Account numbers run from 1 to 65535 and fill contas_ for later sections.
        Carga::Conta k{Novo(no.Campo("numero"), 65535, contas_), {}, {}, 0, 0, {}};
        REG_CONTA_PLANO& r = k.reg;
        r.iConta = k.numero;
        const std::string classificacao =
            no.Campo("classificacao").Texto(sizeof r.cClassificacao - 1);
        const NoJson codigo = no.Campo("codigo");
        const std::string cod = codigo.Texto(sizeof r.cCodigo - 1);
        // Codes must be unique as well, compared as the bytes that are stored.
        if (!codigos_.insert(cod).second) {
            codigo.Falha("código \"" + Cp1252ParaUtf8(cod) + "\" repetido");
        }
        const NoJson tipo = no.Campo("tipo");
        const std::string t = tipo.Texto(1);
        // The size check catches an empty type before t[0] is used below; the letter must be one
        // of T, G, S and A.
        if (t.size() != 1 || std::string("TGSA").find(t[0]) == std::string::npos) {
            tipo.Falha("o tipo deve ser \"T\", \"G\", \"S\" ou \"A\"");
        }
        const std::string natureza = no.TextoOu("natureza", 1);
        if (natureza != "" && natureza != "D" && natureza != "C") {
            no.Campo("natureza").Falha("a natureza deve ser \"D\" ou \"C\"");
        }
        CopiaCampo(r.cClassificacao, classificacao);
        CopiaCampo(r.cCodigo, cod);
        CopiaCampo(r.cCodigoReduzido, no.TextoOu("codigo_reduzido", sizeof r.cCodigoReduzido - 1));
        CopiaCampo(r.cNome, no.Campo("nome").Texto(sizeof r.cNome - 1));
        r.cTipo = t[0];
        // Natureza is optional and defaults to 'D'.
        r.cNatureza = natureza.empty() ? 'D' : natureza[0];
        r.iCaracteristica = static_cast<uint16_t>(no.InteiroOu("caracteristica", 0, 0, 65535));
        k.codigo = Cp1252ParaUtf8(cod);
        k.classificacao = Cp1252ParaUtf8(classificacao);
        k.tipo = r.cTipo;
        k.caracteristica = r.iCaracteristica;
        c_.contas.push_back(k);
    }

    template <class R>
    static std::string RegistroDocumento(uint16_t numero, const NoJson& nome) {
        R r{};
        r.iNumero = numero;
        CopiaCampo(r.cNome, nome.Texto(sizeof r.cNome - 1));
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }

    void Documento(const NoJson& no, int tipo, int64_t maximo, std::set<uint16_t>& vistos) {
        no.SomenteCampos({"numero", "nome"});
        // The maxima passed from Le allow payment forms up to 255 and document types up to 65535,
        // each list checked for repeats on its own.
        const uint16_t numero = Novo(no.Campo("numero"), maximo, vistos);
        const NoJson nome = no.Campo("nome");
        const std::string bytes = tipo == kDocumentoFormaPagamento
                                      ? RegistroDocumento<_REG_DOCUMENTOPS>(numero, nome)
                                      : RegistroDocumento<tagREG_CADDOCPS>(numero, nome);
        c_.documentos.push_back({tipo, numero, bytes});
    }

    void Usuario(const NoJson& no) {
        no.SomenteCampos({"numero", "nome", "supervisor", "permissao_contabil", "acessos",
                          "filiais", "historicos_restritos"});
        Carga::Usuario u{Novo(no.Campo("numero"), 65535, usuarios_), "", false, false, {}, {}, {}};
        u.nome = Cp1252ParaUtf8(no.Campo("nome").Texto(60));
        u.supervisor = no.LogicoOu("supervisor", false);
        u.permissao = no.LogicoOu("permissao_contabil", false);
        for (const NoJson& a : no.ListaOu("acessos")) {
            u.acessos.push_back(static_cast<uint16_t>(a.Inteiro(0, 65535)));
        }
        uint16_t visiveis = 0;
        // u.filiais is a byte table: each branch n marks the byte at kInicioTabelaFiliais + n, and
        // only a byte still 0 adds to the count, so a branch listed twice counts once.
        for (const NoJson& f : no.Campo("filiais").Lista()) {
            uint8_t& marca =
                u.filiais[kInicioTabelaFiliais + Existente(f, filiais_, "filiais", false)];
            visiveis += marca == 0;
            marca = 1;
        }
        // The count of visible branches goes into the table's first two bytes, in native byte
        // order.
        std::memcpy(u.filiais.data(), &visiveis, sizeof visiveis);
        if (const auto restritos = no.Opcional("historicos_restritos")) {
            const std::vector<NoJson> lista = restritos->Lista();
            // No more restricted histories than u.historicos holds are taken; unused slots stay 0.
            if (lista.size() > u.historicos.size()) {
                restritos->Falha("mais de 100 históricos restritos");
            }
            for (std::size_t i = 0; i < lista.size(); ++i) {
                u.historicos[i] =
                    static_cast<int16_t>(Existente(lista[i], historicos_, "historicos", false));
            }
        }
        c_.usuarios.push_back(u);
    }

    void Banco(const NoJson& no) {
        no.SomenteCampos({"conta", "banco", "agencia", "numero", "filiais", "saldo_inicial",
                          "data_saldo_inicial"});
        const NoJson conta = no.Campo("conta");
        // A bank entry is keyed by an account number that must exist in the chart, at most one
        // entry per account; bancos_ then serves the treasury lookups.
        Carga::Banco b{Existente(conta, contas_, "plano_contas", false), "", "", "", {}, {}};
        if (!bancos_.insert(b.conta).second) {
            conta.Falha("conta bancária " + std::to_string(b.conta) + " repetida");
        }
        b.banco = Cp1252ParaUtf8(no.Campo("banco").Texto(10));
        b.agencia = Cp1252ParaUtf8(no.TextoOu("agencia", 20));
        b.numero = Cp1252ParaUtf8(no.Campo("numero").Texto(20));
        for (const NoJson& f : no.ListaOu("filiais")) {
            b.filiais.push_back(Existente(f, filiais_, "filiais", false));
        }
        b.reg.vSaldoInicial = no.ValorOu("saldo_inicial");
        b.reg.iDataSaldoInicial = no.DataOu("data_saldo_inicial", 0);
        c_.bancos.push_back(b);
    }

    static void Conciliacao(const std::optional<NoJson>& no, int32_t& numero, uint8_t& tipo) {
        if (!no) {
            return;
        }
        no->SomenteCampos({"numero", "tipo"});
        // The reconciliation number must be at least 1, and its type must be 'A' or 'M'.
        numero = static_cast<int32_t>(no->Campo("numero").Inteiro(1, INT32_MAX));
        const NoJson t = no->Campo("tipo");
        const std::string letra = t.Texto(1);
        if (letra != "A" && letra != "M") {
            t.Falha("o tipo deve ser \"A\" ou \"M\"");
        }
        tipo = static_cast<uint8_t>(letra[0]);
    }

    void Tesouraria(const NoJson& no) {
        no.SomenteCampos({"data_lancamento", "data_disponibilidade", "data_vencimento", "documento",
                          "valor", "conta_entrada", "conta_saida", "filial", "filial_saida",
                          "historico", "complemento", "cheque", "tipo_documento_transacao",
                          "forma_pagamento", "previsao", "excluido", "conciliacao_entrada",
                          "conciliacao_saida", "itens"});
        Carga::Tesouraria t{};
        tagREG_TESOURARIA_CONCILIACAO& r = t.reg;
        r.iDataLancamento = no.Campo("data_lancamento").Data();
        r.iDataDisponibilidade = no.DataOu("data_disponibilidade", 0);
        r.iDataVencimento = no.DataOu("data_vencimento", 0);
        CopiaCampo(r.cNumeroDocumento, no.TextoOu("documento", sizeof r.cNumeroDocumento - 1));
        r.vValor = Positivo(no.Campo("valor"));
        r.iPonteiroContaEnt = ExistenteOu(no, "conta_entrada", bancos_, "contas_bancarias");
        r.iPonteiroContaSai = ExistenteOu(no, "conta_saida", bancos_, "contas_bancarias");
        // At least one side is required; an entry may have both.
        if (r.iPonteiroContaEnt == 0 && r.iPonteiroContaSai == 0) {
            no.Falha("o lançamento precisa de conta_entrada ou conta_saida");
        }
        // The branch is required and may not be 0; the outgoing branch, the history and the
        // payment form are optional.
        r.iPonteiroFilial = Existente(no.Campo("filial"), filiais_, "filiais", false);
        r.iPonteiroFilialSaida = ExistenteOu(no, "filial_saida", filiais_, "filiais");
        r.iPonteiroHistorico = ExistenteOu(no, "historico", historicos_, "historicos");
        r.lPonteiroCheque = static_cast<int32_t>(no.InteiroOu("cheque", 0, 0, INT32_MAX));
        r.cPonteiroTipoDocumentoTransacao =
            static_cast<uint8_t>(no.InteiroOu("tipo_documento_transacao", 0, 0, 255));
        r.cPonteiroTipoDocFormaPagamento =
            static_cast<uint8_t>(ExistenteOu(no, "forma_pagamento", formas_, "formas_pagamento"));
        r.cStatusPrevisao = no.LogicoOu("previsao", false) ? 'S' : 'N';
        r.cStatusExcluido = no.LogicoOu("excluido", false) ? 'S' : 'N';
        Conciliacao(no.Opcional("conciliacao_entrada"), r.lNumeroConciliacaoEnt,
                    r.cTipoConciliacaoE);
        Conciliacao(no.Opcional("conciliacao_saida"), r.lNumeroConciliacaoSai, r.cTipoConciliacaoS);
        t.complemento = Cp1252ParaUtf8(no.TextoOu("complemento", 500));
        t.mesano = MesAnoDaData(r.iDataLancamento);
        // Positions count from 1 within each month-year: two entries in the same month get 1 and
        // 2, and the first entry of another month gets 1 again.
        t.posicao = r.lPosicaoReg = ++posicoesTesouraria_[t.mesano];
        for (const NoJson& i : no.ListaOu("itens")) {
            Item(i, t);
        }
        c_.tesouraria.push_back(t);
    }

    void Item(const NoJson& no, const Carga::Tesouraria& t) {
        no.SomenteCampos(
            {"conta", "valor", "data", "historico", "tipo_documento", "documento", "complemento"});
        Carga::Item item{};
        REG_ITEM_TESOURARIA& r = item.reg;
        // Item keys run from 1 across the whole load, in reading order, not per entry.
        r.lChave = item.chave = static_cast<int32_t>(c_.itens.size() + 1);
        r.lConta = Existente(no.Campo("conta"), contas_, "plano_contas", false);
        r.vValor = no.Campo("valor").Valor();
        // An item's date defaults to its entry's date but may fall in another month, so both
        // month-years are kept.
        r.iData = no.DataOu("data", t.reg.iDataLancamento);
        r.iHistorico = ExistenteOu(no, "historico", historicos_, "historicos");
        r.iTipoDocumento = ExistenteOu(no, "tipo_documento", tipos_, "tipos_documento");
        CopiaCampo(r.cDocumento, no.TextoOu("documento", sizeof r.cDocumento - 1));
        item.complemento = Cp1252ParaUtf8(no.TextoOu("complemento", 500));
        item.mesano = MesAnoDaData(r.iData);
        item.mesanoLancamento = t.mesano;
        item.posicaoLancamento = t.posicao;
        c_.itens.push_back(item);
    }

    void SaldoInicial(const NoJson& no) {
        no.SomenteCampos({"conta", "filial", "data", "debito", "credito"});
        Carga::SaldoInicial s{};
        s.reg.iConta = Existente(no.Campo("conta"), contas_, "plano_contas", false);
        s.reg.iFilial = Existente(no.Campo("filial"), filiais_, "filiais", false);
        s.reg.iData = no.Campo("data").Data();
        s.reg.vDebito = no.ValorOu("debito");
        s.reg.vCredito = no.ValorOu("credito");
        c_.saldosIniciais.push_back(s);
    }

    void Configuracao(const NoJson& no, int32_t tipo) {
        no.SomenteCampos({"periodo_inicial", "periodo_final", "grupos", "exige_documento",
                          "liquida_por_saldo", "quebra_pagina", "linha_separadora"});
        REG_CONFIGURACAO_CONCILIACAO r{};
        r.iTipo = static_cast<uint16_t>(tipo);
        r.iDataInicial = no.Campo("periodo_inicial").Data();
        r.iDataFinal = no.Campo("periodo_final").Data();
        const NoJson grupos = no.Campo("grupos");
        const std::vector<NoJson> lista = grupos.Lista();
        // The list must be shorter than iGrupos, so the last slot always stays zero.
        if (lista.size() >= std::size(r.iGrupos)) {
            grupos.Falha("mais de 14 grupos");
        }
        for (std::size_t i = 0; i < lista.size(); ++i) {
            r.iGrupos[i] = Existente(lista[i], contas_, "plano_contas", false);
        }
        r.cExigeDocumento = no.LogicoOu("exige_documento", false);
        r.cLiquidaPorSaldo = no.LogicoOu("liquida_por_saldo", false);
        r.cQuebraPagina = no.LogicoOu("quebra_pagina", false);
        r.cLinhaSeparadora = no.LogicoOu("linha_separadora", false);
        c_.configuracoes.push_back(r);
    }

    void Lancamento(const NoJson& no) {
        no.SomenteCampos({"data", "documento", "valor", "debito", "credito", "historico", "filial",
                          "complemento", "excluido"});
        Carga::Lancamento l{};
        REG_LANCAMENTO_CNLC& r = l.reg;
        l.data = no.Campo("data").Data();
        l.mesano = MesAnoDaData(l.data);
        uint16_t dia = 0;
        // The record keeps only the day; month and year travel as l.mesano.
        DecodificaData(l.data, &dia, nullptr, nullptr);
        r.cDia = static_cast<uint8_t>(dia);
        r.lDocumento = static_cast<int32_t>(no.InteiroOu("documento", 0, INT32_MIN, INT32_MAX));
        r.vValor = Positivo(no.Campo("valor"));
        r.iContaDebito = ExistenteOu(no, "debito", contas_, "plano_contas");
        r.iContaCredito = ExistenteOu(no, "credito", contas_, "plano_contas");
        if (r.iContaDebito == 0 && r.iContaCredito == 0) {
            no.Falha("o lançamento precisa de conta de débito ou de crédito");
        }
        r.iHistorico =
            static_cast<int16_t>(ExistenteOu(no, "historico", historicos_, "historicos"));
        r.iFilial = static_cast<int16_t>(Existente(no.Campo("filial"), filiais_, "filiais", false));
        r.cExcluido = no.LogicoOu("excluido", false) ? 1 : 0;
        if (const auto complemento = no.Opcional("complemento")) {
            const std::string texto = complemento->Texto(254);
            // CR ends each stored complement, so a CR inside the text is refused.
            if (texto.find('\r') != std::string::npos) {
                complemento->Falha("o complemento separa linhas só com \\n");
            }
            // Each month's complements share one text, begun by a NUL so that offset 0 can mean
            // none; each complement is stored as text, CR and NUL. The first "ab" of a month gets
            // offset 1 and makes the text 5 bytes, so the next one starts at 5.
            std::string& arquivo = c_.complementos[l.mesano];
            if (arquivo.empty()) {
                arquivo.push_back('\0');  // offset 0 means "no complement"
            }
            r.lComplemento = static_cast<uint32_t>(arquivo.size());
            arquivo += texto + "\r";
            arquivo.push_back('\0');
        }
        // Journal positions count from 1 within each month-year, the same way treasury positions
        // do.
        l.posicao = ++posicoesDiario_[l.mesano];
        c_.lancamentos.push_back(l);
    }

    Carga& c_;
    // The numbers seen so far in each section, consulted by the sections read after it.
    std::set<uint16_t> filiais_, historicos_, contas_, formas_, tipos_, usuarios_, bancos_;
    std::set<std::string> codigos_;
    // The last position handed out per month-year for treasury entries and journal entries.
    std::map<uint16_t, int32_t> posicoesTesouraria_, posicoesDiario_;
};

}  // namespace

HRESULT LeCarga(const std::string& arquivo, Carga& carga, std::string& erro) {
    // Binary mode passes the bytes on unchanged to the parser.
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) {
        erro = arquivo + ": não foi possível abrir o arquivo";
        return E_INVALIDARG;
    }
    std::ostringstream texto;
    texto << entrada.rdbuf();
    // carga is reset before parsing, so after a failure it may hold the data read before the
    // failing check.
    carga = Carga{};
    try {
        const nlohmann::json json = LeJsonSemDuplicatas(texto.str());
        LeitorCarga(carga).Le(NoJson(json, ""));
    } catch (const ErroJson& e) {
        // The JSON path is put in front of the reason only when it is not empty.
        erro = arquivo + ": " + (e.caminho.empty() ? std::string() : e.caminho + ": ") + e.motivo;
        return E_INVALIDARG;
    } catch (const std::exception& e) {
        erro = arquivo + ": não foi possível ler o arquivo (" + e.what() + ")";
        return E_FAIL;
    }
    return S_OK;
}
