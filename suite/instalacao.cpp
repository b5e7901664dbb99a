/*
 * Sets up and fills a vozsuite installation. InstalaSuite makes the root folder and its five
 * subfolders, writes the embedded message file into the first subfolder and creates suite.db with
 * its schema in the fourth, then writes the folder paths under the suite's machine key.
 * RegistraEmpresa needs that database, found through CaminhoBancoSuite. It checks the company
 * name, creates three data folders with the access of the database's folder, inserts the company
 * row once and writes the paths under the company's own key. CarregaEmpresa checks the company in
 * both the database and the registry, reads the load file and prepares the journal before writing
 * the load in one IMMEDIATE transaction, and finishes the journal only after the commit.
 */
#include "suite/instalacao.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/acesso_arquivos.h"
#include "foundation/paths.h"
#include "foundation/registry.h"
#include "foundation/suite/erros_suite.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/plano.h"
#include "foundation/text.h"
#include "suite/banco_suite.h"
#include "suite/diario_arquivos.h"
#include "suite/empresa_suite.h"
#include "suite/esquema.h"
#include "suite/grava_carga.h"
#include "foundation/mensagens_embutidas.h"

namespace fs = std::filesystem;

namespace {

// The order matters: InstalaSuite takes valores[0] (Mensagens) for the message file and valores[3]
// (Cadastros) for suite.db, and each name also becomes the registry value name for that folder's
// path.
constexpr const char* kPastas[] = {"Mensagens", "Relatorios", "Ajuda", "Cadastros", "Imagens"};
// The longest company name the services' records carry (24 bytes with the final zero).
constexpr std::size_t kMaximoNomeEmpresa = 23;

// The company key is the subkey "Empresas\<nome>" under the suite key, so a backslash in the name
// would nest keys; RegistraEmpresa refuses such names.
std::string ChaveEmpresa(const std::string& nome) {
    return std::string(kChaveVozerovire) + "Empresas\\" + nome;
}

// Creates the folder (and those above it) with the access; its absolute path, or empty with the
// reason.
std::string CriaPasta(const std::string& pasta, const AcessoArquivos& acesso, std::string& erro) {
    std::error_code ec;
    // Relative paths resolve against the working directory; lexically_normal drops "." and ".."
    // parts but can leave a trailing separator, which the loop below strips while keeping a lone
    // "/".
    const fs::path absoluta = fs::absolute(pasta, ec).lexically_normal();
    std::string texto = absoluta.string();
    while (texto.size() > 1 && texto.back() == '/') {
        texto.pop_back();
    }
    // The message uses ec when fs::absolute failed, and otherwise the errno left by CriaPastas.
    if (ec || !CriaPastas(texto, acesso)) {
        erro = pasta + ": não foi possível criar a pasta (" +
               (ec ? ec.message() : std::string(std::strerror(errno))) + ")";
        // An empty result is the only failure signal; every caller tests for it.
        return {};
    }
    return texto;
}

// Creates or opens the key and writes each pair as text, skipping the remaining writes after the
// first failure. An empty list only creates the key, which is how InstalaSuite makes the user-hive
// key.
HRESULT GravaValores(Raiz raiz, const std::string& chave,
                     const std::vector<std::pair<std::string, std::string>>& valores,
                     std::string& erro) {
    CRegistro reg;
    long rc = reg.Cria(raiz, chave);
    for (const auto& [nome, valor] : valores) {
        if (rc == ERROR_SUCCESS) {
            rc = reg.GravaTexto(nome, valor);
        }
    }
    if (rc != ERROR_SUCCESS) {
        // Falls back to a generic message when the registry wrapper gives no text of its own.
        erro = reg.Erro().empty() ? "não foi possível gravar no registro" : reg.Erro();
        return E_FAIL;
    }
    return S_OK;
}

// Checks that the database file exists before opening it, so a machine without an installation
// gets the hint to run "vozsuite instalar" rather than an open error.
HRESULT AbreBanco(std::unique_ptr<BancoSuite>& banco, std::string& erro) {
    const std::string caminho = CaminhoBancoSuite();
    if (caminho.empty() || !fs::exists(caminho)) {
        erro = "não há instalação: crie uma com \"vozsuite instalar PASTA\"";
        return SUITE_E_BANCO;
    }
    std::string motivo;
    if (FAILED(BancoSuite::Abre(caminho, false, banco, &motivo))) {
        erro = caminho + ": " + motivo;
        return SUITE_E_BANCO;
    }
    return S_OK;
}

// Prefixes the context, usually the database path, to the database's last error message; it always
// returns SUITE_E_BANCO.
HRESULT Falha(BancoSuite& banco, const std::string& contexto, std::string& erro) {
    erro = contexto + ": " + banco.Erro();
    return SUITE_E_BANCO;
}

// The module's master record of a new company (CLMESTRE.DAT, 512 bytes): everything zero but the
// data version at offset 4, 2 for a company that has no older statement data to upgrade. An
// existing record is kept.
bool CriaRegistroMestre(const std::string& pastaModulo, std::string& erro) {
    const std::string caminho = JuntaCaminho(pastaModulo, "CLMESTRE.DAT");
    if (std::filesystem::exists(caminho)) {
        return true;
    }
    std::string registro(512, '\0');
    registro[4] = 2;
    if (!GravaArquivoNaPasta(caminho, registro)) {
        erro = "não foi possível criar " + caminho;
        return false;
    }
    return true;
}

}  // namespace

HRESULT InstalaSuite(const std::string& pasta, std::string& erro) {
    // The installation's folders are its users' alone, whatever the caller's umask: a folder
    // made here, and each of the installation's own folders, made now or before.
    const AcessoArquivos acesso = AcessoNovaInstalacao();
    // When this fails, CriaPasta has already filled erro.
    const std::string raiz = CriaPasta(pasta, acesso, erro);
    if (raiz.empty()) {
        return E_FAIL;
    }
    std::vector<std::pair<std::string, std::string>> valores;
    for (const char* nome : kPastas) {
        // Each subfolder path is absolute because raiz is.
        const std::string caminho = CriaPasta(JuntaCaminho(raiz, nome), acesso, erro);
        if (caminho.empty()) {
            return E_FAIL;
        }
        // Also applies to folders that already existed. An EPERM failure lets installation go on;
        // any other failure stops it.
        if (!AplicaAcessoCaminho(caminho, acesso, true) && errno != EPERM) {
            erro = caminho + ": não foi possível fechar a pasta a outros usuários (" +
                   std::strerror(errno) + ")";
            return E_FAIL;
        }
        valores.emplace_back(nome, caminho);
    }
    // valores[0] is the Mensagens folder; the file is rewritten from the embedded bytes on every
    // install.
    const std::string mensagens = JuntaCaminho(valores[0].second, "TQCLMens.txt");
    const std::string_view bytes = ArquivoMensagensEmbutido();
    if (!GravaArquivoInteiro(mensagens, std::string(bytes))) {
        erro = mensagens + ": não foi possível gravar";
        return E_FAIL;
    }
    // valores[3] is Cadastros. RegistraEmpresa later takes its folders' access from this
    // database's parent folder.
    const std::string arquivoBanco = JuntaCaminho(valores[3].second, "suite.db");
    std::unique_ptr<BancoSuite> banco;
    std::string motivo;
    if (FAILED(BancoSuite::Abre(arquivoBanco, true, banco, &motivo))) {
        erro = arquivoBanco + ": " + motivo;
        return SUITE_E_BANCO;
    }
    // The schema step runs on every install, including a repeat install over an existing suite.db.
    if (FAILED(CriaEsquema(*banco))) {
        return Falha(*banco, arquivoBanco, erro);
    }
    // The machine hive gets one value per folder. The user-hive key is created, with no values,
    // only after that succeeds.
    HRESULT hr = GravaValores(HKEY_LOCAL_MACHINE, std::string(kChaveVozerovire), valores, erro);
    if (SUCCEEDED(hr)) {
        hr = GravaValores(HKEY_CURRENT_USER, std::string(kChaveVozerovire), {}, erro);
    }
    return hr;
}

HRESULT RegistraEmpresa(const std::string& nome, const std::string& dados,
                        const std::string& contabil, const std::string& financeiro,
                        std::string& erro) {
    // Length and the character set are judged in CP1252. The round trip refuses characters CP1252
    // lacks, and "Empresa Demonstração" counts 20 bytes there, though 22 in UTF-8, against the
    // 23-byte limit.
    const std::string nomeCp1252 = Utf8ParaCp1252(nome);
    if (nome.empty() || nome.find('\\') != std::string::npos ||
        Cp1252ParaUtf8(nomeCp1252) != nome || nomeCp1252.size() > kMaximoNomeEmpresa) {
        erro = "nome de empresa inválido: \"" + nome + "\" (de 1 a 23 caracteres, sem \"\\\")";
        return E_INVALIDARG;
    }
    std::unique_ptr<BancoSuite> banco;
    // The database must exist before any company folder is made.
    HRESULT hr = AbreBanco(banco, erro);
    if (FAILED(hr)) {
        return hr;
    }
    // The company's folders have the installation's access (that of its "Cadastros").
    const AcessoArquivos acesso = AcessoDaPasta(fs::path(CaminhoBancoSuite()).parent_path());
    // Each folder is made only if the one before it succeeded, and an empty path carries through,
    // so checking df alone catches any failure. Empty contabil or financeiro reuse dados, which is
    // then made again and yields the same path.
    const std::string cl = CriaPasta(dados, acesso, erro);
    const std::string cn =
        cl.empty() ? cl : CriaPasta(contabil.empty() ? dados : contabil, acesso, erro);
    const std::string df =
        cn.empty() ? cn : CriaPasta(financeiro.empty() ? dados : financeiro, acesso, erro);
    if (df.empty()) {
        return E_FAIL;
    }
    // On a repeat registration, ON CONFLICT DO NOTHING keeps the existing row and its records;
    // only the registry paths below change.
    Comando cmd = banco->Prepara(
        "INSERT INTO empresas (nome, registro, parametros_filial, parametros_plano) "
        "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (nome) DO NOTHING");
    // A new company starts with zeroed company, branch-parameter and chart-parameter records.
    cmd.Liga(1, nome).LigaRegistro(2, REG_EMPRESA{}).LigaRegistro(3, REG_PARAMETROS_FILIAL{});
    if (FAILED(cmd.LigaRegistro(4, REG_PARAMETROS_PLANO{}).Executa())) {
        return Falha(*banco, CaminhoBancoSuite(), erro);
    }
    // Only the CL (data) folder gets the master record.
    if (!CriaRegistroMestre(cl, erro)) {
        return E_FAIL;
    }
    // CL, CN and DF hold absolute paths, since CriaPasta returned them that way.
    return GravaValores(HKEY_LOCAL_MACHINE, ChaveEmpresa(nome),
                        {{"CL", cl}, {"CN", cn}, {"DF", df}}, erro);
}

HRESULT CarregaEmpresa(const std::string& nome, const std::string& arquivo, std::string& erro) {
    std::unique_ptr<BancoSuite> banco;
    HRESULT hr = AbreBanco(banco, erro);
    int64_t id = 0;
    if (SUCCEEDED(hr)) {
        hr = IdEmpresa(*banco, nome, &id);
    }
    std::string contabil;
    // A company missing from suite.db and one whose CN path is missing from the registry get the
    // same message. The CN path becomes the journal's folder.
    if (hr == SUITE_E_EMPRESA || (SUCCEEDED(hr) && !CaminhoEmpresa("CN", nome, contabil))) {
        erro = "empresa \"" + nome + "\" não cadastrada: use \"vozsuite empresa\" antes";
        return SUITE_E_EMPRESA;
    }
    if (FAILED(hr)) {
        // erro is non-empty here only when AbreBanco failed and banco is null, so Falha is reached
        // only with an open database.
        return erro.empty() ? Falha(*banco, CaminhoBancoSuite(), erro) : hr;
    }
    Carga carga;
    // The file is read and checked before anything is written.
    hr = LeCarga(arquivo, carga, erro);
    if (FAILED(hr)) {
        return hr;
    }
    GravacaoDiario diario;
    // The journal is prepared before the transaction, so a file it refuses leaves the database
    // untouched.
    if (!diario.Prepara(contabil, carga, erro)) {
        return E_FAIL;
    }
    // GravaCarga fills this, and Conclui receives it only after the commit.
    std::set<uint16_t> mesesAnteriores;
    // BEGIN IMMEDIATE takes SQLite's write lock at the start, so the load cannot fail later for
    // lack of it.
    if (FAILED(banco->ExecutaScript("BEGIN IMMEDIATE"))) {
        return Falha(*banco, CaminhoBancoSuite(), erro);
    }
    hr = GravaCarga(*banco, id, carga, mesesAnteriores, erro);
    if (SUCCEEDED(hr)) {
        hr = banco->ExecutaScript("COMMIT");
    }
    if (FAILED(hr)) {
        // The reason comes from GravaCarga's erro, or else from the database's message for a
        // failed COMMIT. It is captured before ROLLBACK can replace the database's error text.
        const std::string motivo = erro.empty() ? banco->Erro() : erro;
        banco->ExecutaScript("ROLLBACK");
        erro = CaminhoBancoSuite() + ": " + motivo;
        return hr;
    }
    // The journal is finished only once the data is committed.
    return diario.Conclui(mesesAnteriores, erro) ? S_OK : E_FAIL;
}
