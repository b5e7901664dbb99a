#include "client/importacao/leitor_texto.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/importacao/campos.h"
#include "client/importacao/caracteres_controle.h"
#include "client/importacao/importacao.h"
#include "client/importacao/numeros.h"
#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

constexpr char kSeparadores[] = ",;:|-";
constexpr char kAspas = '"';

// DD: the day of the start date's month; a day that no month has gives none.
std::string DiaDoMesInicial(std::string_view dia, uint16_t dataInicial) {
    const int numero = std::atoi(std::string(dia).c_str());
    if (!SoDigitos(dia) || numero < 1 || numero > 31) {
        return {};
    }
    return DataQuatroDigitos(
        DataDoMesAno(static_cast<unsigned>(numero), MesAnoDaData(dataInicial)));
}

// DD/MM or DD.MM completed with the start year (four digits).
std::string DiaEMes(std::string texto, std::string_view ano) {
    std::replace(texto.begin(), texto.end(), '.', '/');
    const size_t barra = texto.find('/');
    if (barra == std::string::npos) {
        return {};
    }
    char data[32];
    std::snprintf(data, sizeof data, "%02d/%02d/%s", std::atoi(texto.substr(0, barra).c_str()),
                  std::atoi(texto.substr(barra + 1).c_str()), std::string(ano).c_str());
    return data;
}

std::string_view Par(std::string_view texto, size_t inicio) {
    return texto.substr(inicio, 2);
}

bool SeculoConhecido(std::string_view seculo) {
    return seculo == "19" || seculo == "20";
}

// Whether the text has digits where the pattern has '9' and the pattern's other characters where
// it has them.
bool TemForma(std::string_view texto, std::string_view forma) {
    if (texto.size() != forma.size()) {
        return false;
    }
    for (size_t i = 0; i < forma.size(); ++i) {
        if (forma[i] == '9' ? !SoDigitos(texto.substr(i, 1)) : texto[i] != forma[i]) {
            return false;
        }
    }
    return true;
}

// The date of the forms banks write (DD/MM/YYYY, DD/MM/YY, YYYY-MM-DD, each perhaps followed by a
// blank or "T" and a time), or "" when the text has none of them.
std::string DataDeBanco(std::string_view texto) {
    texto = SemBrancos(texto);
    for (const size_t tamanho : {size_t{10}, size_t{8}}) {
        if (texto.size() > tamanho + 1 && (texto[tamanho] == ' ' || texto[tamanho] == 'T') &&
            SoDigitos(texto.substr(tamanho + 1, 1))) {
            texto = texto.substr(0, tamanho);
            break;
        }
    }
    // A four-digit year of another century is no date of the system's window.
    if ((TemForma(texto, "99/99/9999") && SeculoConhecido(Par(texto, 6))) ||
        TemForma(texto, "99/99/99")) {
        return std::string(texto);
    }
    if (TemForma(texto, "9999-99-99") && SeculoConhecido(Par(texto, 0))) {
        return MontaData(texto.substr(8, 2), texto.substr(5, 2), texto.substr(0, 4));
    }
    return {};
}

}  // namespace

std::string DataDoCampo(std::string_view texto, size_t tamanho, uint16_t dataInicial) {
    if (std::string data = DataDeBanco(texto); !data.empty()) {
        return data;
    }
    if (texto.size() < tamanho) {
        return {};
    }
    const std::string_view t = texto.substr(0, tamanho);
    const std::string anoInicial = DataQuatroDigitos(dataInicial).substr(6);
    switch (tamanho) {
        case 2:
            return DiaDoMesInicial(t, dataInicial);
        case 4:
            return SoDigitos(t) ? MontaData(Par(t, 0), Par(t, 2), anoInicial) : std::string();
        case 5:
            return DiaEMes(std::string(t), anoInicial);
        case 6:
            return SoDigitos(t) ? MontaData(Par(t, 0), Par(t, 2), Par(t, 4)) : std::string();
        case 8:
            if (t.find('/', 1) != std::string_view::npos) {
                return std::string(t);
            }
            if (!SoDigitos(t)) {
                return {};
            }
            if (SeculoConhecido(Par(t, 4))) {
                return MontaData(Par(t, 0), Par(t, 2), t.substr(4, 4));
            }
            return MontaData(Par(t, 6), Par(t, 4), t.substr(0, 4));
        case 10:
            // A year of another century is no date of the system's window.
            if (!SeculoConhecido(Par(t, 6))) {
                return {};
            }
            return std::string(t);
        default:
            return {};
    }
}

namespace {

// Whether the field is read as an amount: of the flags the reader looks at in order, EhValor is
// the first one set.
bool EhCampoValor(const _REGEXTLAYFIXOPS& campo) {
    return !campo.EhData && !campo.EhDocumento && !campo.EhSinal && campo.EhValor;
}

const std::string kAmbosOsValores =
    Utf8ParaCp1252("valores nas colunas de crédito e de débito da mesma linha");
const std::string kCreditoNegativo = Utf8ParaCp1252(" na coluna de crédito tem sinal de débito");
const std::string kDebitoPositivo = Utf8ParaCp1252(" na coluna de débito tem sinal de crédito");

void Recusa(LancamentoLido& lido, MotivoRecusa motivo, std::string detalhe) {
    if (lido.recusa == MotivoRecusa::Nenhum) {
        lido.recusa = motivo;
        lido.detalhe = std::move(detalhe);
    }
}

}  // namespace

LeitorTexto::LeitorTexto(uint8_t tipo, std::vector<_REGEXTLAYFIXOPS> campos, uint16_t dataInicial)
    : separador_(tipo >= kLeiauteSeparadoPrimeiro && tipo <= kLeiauteSeparadoUltimo
                     ? kSeparadores[tipo - kLeiauteSeparadoPrimeiro]
                     : '\0'),
      campos_(std::move(campos)),
      dataInicial_(dataInicial),
      colunasDeValor_(std::count_if(campos_.begin(), campos_.end(), EhCampoValor) >= 2) {}

void LeitorTexto::Le(uint64_t numero, std::string_view linha, IDestinoLeitura& destino) {
    LancamentoLido lido;
    lido.numero = numero;
    lido.origem = linha;
    if (RecusaControle(linha, lido)) {
        destino.Lancamento(lido);
        return;
    }
    std::string_view resto = linha;
    bool outroCampo =
        !linha.empty();  // separated: a field follows (after a separator, perhaps empty)
    size_t posicao = 0;
    size_t valores = 0;
    size_t lidos = 0;
    bool cortada = false;
    for (ColunaValor& coluna : colunas_) {
        coluna = {};
    }
    for (const _REGEXTLAYFIXOPS& campo : campos_) {
        std::string_view texto;
        const bool ultimo = lidos + 1 == campos_.size();
        const Corte corte = separador_ == '\0' ? CortaFixo(linha, posicao, campo, ultimo, texto)
                                               : CortaSeparado(resto, outroCampo, texto);
        if (corte == Corte::AspasInvalidas) {
            Recusa(lido, MotivoRecusa::AspasSemFechamento, {});
        }
        if (corte != Corte::Campo) {
            cortada = corte == Corte::Fim;
            break;
        }
        Interpreta(campo, texto, valores, lido);
        ++lidos;
    }
    // A line that ends before its last field was cut: what is left of it is not an entry, and
    // the cut is the reason, whatever its remains look like. A line of one field at most (no
    // separator) is no cut entry: its date or its amount refuses it, as before.
    if (cortada && lidos > 1) {
        lido.recusa = MotivoRecusa::LinhaIncompleta;
        lido.detalhe = DescreveCorte(lidos);
    }
    if (colunasDeValor_) {
        JuntaColunas(lido);
    }
    destino.Lancamento(lido);
}

std::string LeitorTexto::DescreveCorte(size_t lidos) const {
    return Utf8ParaCp1252("a linha termina no campo " + std::to_string(lidos + 1) + " de " +
                          std::to_string(campos_.size()));
}

LeitorTexto::Corte LeitorTexto::CortaFixo(std::string_view linha, size_t& posicao,
                                          const _REGEXTLAYFIXOPS& campo, bool ultimo,
                                          std::string_view& texto) {
    // The last field, when it is a text (or a filler), may lose the blanks that pad it.
    const bool podeEncurtar = ultimo && !campo.EhData && !campo.EhDocumento && !campo.EhSinal &&
                              !campo.EhValor && posicao <= linha.size();
    if (posicao + campo.Tamanho > linha.size() && !podeEncurtar) {
        return Corte::Fim;
    }
    texto = linha.substr(posicao, campo.Tamanho);
    posicao += campo.Tamanho;
    if (texto.find(kAspas) != std::string_view::npos) {
        semAspas_.assign(texto);
        std::erase(semAspas_, kAspas);
        texto = semAspas_;
    }
    texto = SemBrancos(texto);
    return Corte::Campo;
}

LeitorTexto::Corte LeitorTexto::CortaSeparado(std::string_view& resto, bool& outroCampo,
                                              std::string_view& texto) {
    if (!outroCampo) {
        return Corte::Fim;
    }
    const std::string_view aparado =
        resto.substr(std::min(resto.find_first_not_of(kBrancos), resto.size()));
    if (aparado.empty() || aparado.front() != kAspas) {
        const size_t separador = resto.find(separador_);
        texto = resto.substr(0, separador);
        outroCampo = separador != std::string_view::npos;
        resto.remove_prefix(outroCampo ? separador + 1 : resto.size());
        return Corte::Campo;
    }
    // A quoted field: up to the quote that is not doubled.
    semAspas_.clear();
    size_t i = 1;
    for (;;) {
        const size_t aspas = aparado.find(kAspas, i);
        if (aspas == std::string_view::npos) {
            return Corte::AspasInvalidas;
        }
        semAspas_.append(aparado.substr(i, aspas - i));
        if (aspas + 1 < aparado.size() && aparado[aspas + 1] == kAspas) {
            semAspas_ += kAspas;
            i = aspas + 2;
            continue;
        }
        i = aspas + 1;
        break;
    }
    std::string_view depois = aparado.substr(i);
    depois.remove_prefix(std::min(depois.find_first_not_of(kBrancos), depois.size()));
    if (!depois.empty() && depois.front() != separador_) {
        return Corte::AspasInvalidas;
    }
    texto = semAspas_;
    outroCampo = !depois.empty();
    resto = outroCampo ? depois.substr(1) : std::string_view();
    return Corte::Campo;
}

void LeitorTexto::Interpreta(const _REGEXTLAYFIXOPS& campo, std::string_view texto, size_t& valores,
                             LancamentoLido& lido) {
    tagREGEXT_BANPS& registro = lido.registro;
    if (campo.EhData) {
        const size_t tamanho = separador_ == '\0' ? campo.Tamanho : texto.size();
        const std::string data = DataDoCampo(texto, tamanho, dataInicial_);
        if (!data.empty()) {
            CopiaTexto(registro.Data, data);
        }
    } else if (campo.EhDocumento) {
        registro.Documento = NumeroDocumento(NumeroDosDigitos(texto));
    } else if (campo.EhSinal) {
        // A line marked for refusal ("*") stays refused, whatever a later sign field says.
        if (registro.Natureza != '*') {
            const bool debito = texto == "-" || texto == "D" || texto == "d" || texto == "1";
            registro.Natureza = texto == "*" ? '*' : debito ? '-' : '+';
        }
    } else if (campo.EhValor) {
        if (!colunasDeValor_) {
            LeValorUnico(texto, lido);
        } else if (valores < 2) {
            colunas_[valores] = {LeValor(texto, RegraValor::Texto), std::string(texto)};
        }
        ++valores;
    } else if (campo.EhCodigoMovimento) {
        CopiaTexto(registro.cCodigoMvtoBco, SemControle(texto));
    } else if (campo.EhHistoricoMovimento) {
        CopiaTexto(registro.cHistBco, SemControle(texto));
    }
}

void LeitorTexto::LeValorUnico(std::string_view texto, LancamentoLido& lido) const {
    const ValorLido valor = LeValor(texto, RegraValor::Texto);
    if (valor.erro != ErroValor::Nenhum) {
        Recusa(lido, MotivoRecusa::ValorInvalido, DescreveErroValor(texto, valor.erro));
        return;
    }
    // The amount's own mark overrides a sign field read before it, unless that field marked the
    // line for refusal ("*"); a sign field read after it overrides the mark.
    if (lido.registro.Natureza == '*') {
        lido.registro.Valor = valor.valor;
        return;
    }
    if (valor.sinal != 0) {
        lido.registro.Natureza = valor.sinal;
    } else if (lido.registro.Natureza == 0) {
        lido.registro.Natureza = '+';
    }
    lido.registro.Valor = valor.valor;
}

void LeitorTexto::JuntaColunas(LancamentoLido& lido) {
    const ColunaValor& credito = colunas_[0];
    const ColunaValor& debito = colunas_[1];
    for (const ColunaValor& coluna : colunas_) {
        if (coluna.valor.erro != ErroValor::Nenhum) {
            Recusa(lido, MotivoRecusa::ValorInvalido,
                   DescreveErroValor(coluna.texto, coluna.valor.erro));
            return;
        }
    }
    const bool temCredito = credito.valor.valor.int64 != 0;
    const bool temDebito = debito.valor.valor.int64 != 0;
    if (temCredito && temDebito) {
        Recusa(lido, MotivoRecusa::ValorInvalido, kAmbosOsValores);
    } else if (temCredito && credito.valor.sinal == '-') {
        Recusa(lido, MotivoRecusa::ValorInvalido,
               "\"" + std::string(SemBrancos(credito.texto)) + "\"" + kCreditoNegativo);
    } else if (temDebito && debito.valor.sinal == '+') {
        Recusa(lido, MotivoRecusa::ValorInvalido,
               "\"" + std::string(SemBrancos(debito.texto)) + "\"" + kDebitoPositivo);
    } else if (temCredito || temDebito) {
        if (lido.registro.Natureza != '*') {
            lido.registro.Natureza = temCredito ? '+' : '-';
        }
        lido.registro.Valor = temCredito ? credito.valor.valor : debito.valor.valor;
    }
}
