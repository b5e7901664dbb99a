/*
 * Reads the options shared by the client's commands into typed values. On any missing or malformed
 * value it prints a "conciliacao: ..." line to standard error and returns false, which callers
 * turn into exit code 2. LeExtratoDoPeriodo chains LeIdentidade, LeFilialEConta and the two LeData
 * calls, and stops at the first that fails. LeFilialEConta replaces the --filial given with the
 * number FilialInformada reports and checks the account with ContaBancariaCadastrada. Falha, Uso
 * and Ajuda print their text and return the exit codes 1, 2 and 0.
 */
#include "client/cli/opcoes_comuns.h"

#include <cstdio>
#include <cstdlib>

#include "client/cli/cadastro_empresa.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"

// The set is taken by value, so the caller's set is untouched. A name already in `proprias` is
// simply kept once.
std::set<std::string> OpcoesComuns(std::set<std::string> proprias) {
    proprias.insert({"empresa", "usuario", "sessao", "filial", "conta"});
    return proprias;
}

// Empty text counts as missing. An optional option then returns true and leaves *valor as the
// caller set it, which is how LeIdentidade's defaults of 1 survive. Base 10 is used, so "20" with
// maximo 999 reads as 20, while "1000" or "12a" are refused.
bool LeNumero(const Argumentos& a, const std::string& nome, uint32_t maximo, uint32_t* valor,
              bool obrigatorio) {
    const std::string texto = a.Valor(nome);
    if (texto.empty()) {
        if (obrigatorio) {
            std::fprintf(stderr, "conciliacao: informe --%s\n", nome.c_str());
        }
        return !obrigatorio;
    }
    char* fim = nullptr;
    const unsigned long long n = std::strtoull(texto.c_str(), &fim, 10);
    // strtoull accepts a leading minus and negates the result, so without the '-' test "-0" would
    // pass as 0.
    if (*fim != '\0' || texto[0] == '-' || n > maximo) {
        std::fprintf(stderr, "conciliacao: --%s deve ser um número de 0 a %u: %s\n", nome.c_str(),
                     maximo, texto.c_str());
        return false;
    }
    *valor = static_cast<uint32_t>(n);
    return true;
}

bool LeFilialEConta(const Argumentos& a, const IdentidadeSessao& id, bool todasAsFiliais,
                    uint32_t* filial, uint32_t* conta) {
    // Both options are required here because obrigatorio defaults to true.
    if (!LeNumero(a, "filial", kMaiorFilial, filial) || !LeNumero(a, "conta", kMaiorConta, conta)) {
        return false;
    }
    // A 0 passes LeNumero's range but is refused as an account, so accounts run from 1 to
    // kMaiorConta.
    if (*conta == 0) {
        std::fprintf(stderr, "conciliacao: --conta deve ser um número de 1 a %u\n", kMaiorConta);
        return false;
    }
    // With todasAsFiliais, a --filial of 0 skips the branch lookup and stays 0, meaning every
    // branch.
    if (todasAsFiliais && *filial == 0) {
        return ContaBancariaCadastrada(id, *conta);
    }
    uint16_t numero = 0;
    // *filial is overwritten with the number FilialInformada writes. The value the caller gets
    // back is therefore the converted number, not the text typed.
    if (!FilialInformada(id, *filial, &numero)) {
        return false;
    }
    *filial = numero;
    return ContaBancariaCadastrada(id, *conta);
}

bool LeIdentidade(const Argumentos& a, IdentidadeSessao* id) {
    id->empresa = a.Valor("empresa");
    if (id->empresa.empty()) {
        std::fprintf(stderr, "conciliacao: informe a empresa (--empresa NOME)\n");
        return false;
    }
    // Both default to 1 when the option is absent. The limits 65535 and 2147483647 are the largest
    // uint16_t and int32_t values, so the casts below cannot change the number read.
    uint32_t usuario = 1;
    uint32_t sessao = 1;
    if (!LeNumero(a, "usuario", 65535, &usuario, false) ||
        !LeNumero(a, "sessao", 2147483647, &sessao, false)) {
        return false;
    }
    id->usuario = static_cast<uint16_t>(usuario);
    id->sessao = static_cast<int32_t>(sessao);
    return true;
}

bool LeData(const Argumentos& a, const std::string& nome, uint16_t* data) {
    const std::string texto = a.Valor(nome);
    // DataTextoValida alone decides what is accepted. The range in the message is only the text
    // shown to the user.
    if (texto.empty() || !DataTextoValida(texto)) {
        std::fprintf(stderr,
                     "conciliacao: --%s deve ser uma data DD/MM/AAAA entre 01/01/1927 e "
                     "31/12/2099: %s\n",
                     nome.c_str(), texto.c_str());
        return false;
    }
    *data = TextoParaData(texto);
    return true;
}

// Only the digits count, so "06/2010" becomes "062010". A 6-digit group whose third digit is '0'
// is refused, as is any length other than 4 or 6. For example, "0610" gives month 6 of year "10",
// while "062010" gives month 6 of 2010. A 0 from CodificaMesAno is reported like a malformed
// month.
bool LeMes(const Argumentos& a, const std::string& nome, uint16_t* mesAno) {
    const std::string digitos = ApenasDigitos(a.Valor(nome));
    // MMAA (a two-digit year, read as strptime's %y does) or MMAAAA (the year whole).
    *mesAno = 0;
    if (digitos.size() == 4 || (digitos.size() == 6 && digitos[2] != '0')) {
        *mesAno = CodificaMesAno(std::stoul(digitos.substr(0, 2)), std::stoul(digitos.substr(2)));
    }
    if (*mesAno == 0) {
        std::fprintf(stderr, "conciliacao: --%s deve ser um mês MM/AAAA: %s\n", nome.c_str(),
                     a.Valor(nome).c_str());
        return false;
    }
    return true;
}

bool LeValor(const Argumentos& a, const std::string& nome, CURRENCY* valor) {
    const std::string texto = a.Valor(nome);
    // At least one digit is required. TextoParaValor then reads the 1.234,56 form.
    if (texto.empty() || ApenasDigitos(texto).empty()) {
        std::fprintf(stderr, "conciliacao: --%s deve ser um valor como 1.234,56: %s\n",
                     nome.c_str(), texto.c_str());
        return false;
    }
    *valor = TextoParaValor(texto);
    return true;
}

int Falha(const std::string& oque, HRESULT hr) {
    std::fprintf(stderr, "conciliacao: %s: %s\n", oque.c_str(), DescreveErro(hr).c_str());
    return 1;
}

int Uso(const char* texto, const std::string& erro) {
    if (!erro.empty()) {
        std::fprintf(stderr, "conciliacao: %s\n", erro.c_str());
    }
    std::fputs(texto, stderr);
    return 2;
}

int Ajuda(const char* texto) {
    std::fputs(texto, stdout);
    return 0;
}

std::set<std::string> OpcoesExtratoDoPeriodo() {
    return OpcoesComuns({"inicio", "fim"});
}

// --help is checked before parse errors, so help is still shown next to an unknown option. The
// narrowing casts at the end hold because FilialInformada gives a uint16_t and --conta is capped
// at 65535.
bool LeExtratoDoPeriodo(const Argumentos& a, const char* uso, ExtratoDoPeriodo* extrato,
                        int* codigo) {
    if (a.Tem("help")) {
        *codigo = Ajuda(uso);
        return false;
    }
    if (!a.Erro().empty()) {
        *codigo = Uso(uso, a.Erro());
        return false;
    }
    uint32_t filial = 0;
    uint32_t conta = 0;
    if (!LeIdentidade(a, &extrato->id) || !LeFilialEConta(a, extrato->id, true, &filial, &conta) ||
        !LeData(a, "inicio", &extrato->inicio) || !LeData(a, "fim", &extrato->fim)) {
        *codigo = 2;
        return false;
    }
    extrato->filial = static_cast<uint16_t>(filial);
    extrato->conta = static_cast<uint16_t>(conta);
    return true;
}
