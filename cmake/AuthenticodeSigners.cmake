# The publishers whose Windows programs the installer runs: Authenticode
# signers, pinned in the build by the SHA-256 of their certificate's public key
# (the SubjectPublicKeyInfo DER), so that a certificate renewed for the same
# key keeps working, and a list lets a new key take over from an old one.
# QM_AUTHENTICODE_SIGNERS names their certificate PEM files.
#
# Left unset, the build uses a test publisher: a test root CA and a
# code-signing certificate under it, made once in QM_AUTHENTICODE_TEST_SIGNER_DIR
# and kept across reconfigures (programs signed earlier stay valid); its key is
# pinned, and sign-package --authenticode signs with it by default. The folder
# is the build tree's own unless set: a linux tree given the folder of a Windows
# tree signs programs that Windows build accepts (whichever tree is configured
# first makes the publisher, the other finds it). The Windows tests trust the
# test root in their Wine prefix while they run.
#
# Set, even to nothing, QM_AUTHENTICODE_SIGNERS must name readable
# certificates: a release build never falls back to the test publisher.
#
# Gives QM_AUTHENTICODE_SIGNERS_HEADER (Win32: the generated header with the
# pins) and, for the test publisher, QM_AUTHENTICODE_TEST_ROOT,
# QM_AUTHENTICODE_TEST_ROOT_KEY, QM_AUTHENTICODE_TEST_CERT and
# QM_AUTHENTICODE_TEST_KEY (PEM files; empty with real signers).
include(cmake/SignerFiles.cmake)

set(QM_AUTHENTICODE_TEST_SIGNER_DIR "${CMAKE_BINARY_DIR}/authenticode-signers" CACHE PATH
    "Where the test Authenticode publisher is made or found")
set(signer_work "${CMAKE_BINARY_DIR}/authenticode-signers/work")
file(MAKE_DIRECTORY "${signer_work}")

# The SHA-256 of a certificate's SubjectPublicKeyInfo DER, as hex.
function(qm_authenticode_pin pem out)
  if(NOT EXISTS "${pem}" OR IS_DIRECTORY "${pem}")
    message(FATAL_ERROR "QM_AUTHENTICODE_SIGNERS: cannot read ${pem}")
  endif()
  execute_process(
    COMMAND "${QM_OPENSSL_PROGRAM}" x509 -in "${pem}" -noout -pubkey
    COMMAND "${QM_OPENSSL_PROGRAM}" pkey -pubin -outform DER -out "${signer_work}/key.der"
    RESULTS_VARIABLE results OUTPUT_QUIET ERROR_QUIET)
  if(NOT results MATCHES "^0;0$")
    message(FATAL_ERROR "QM_AUTHENTICODE_SIGNERS: no certificate PEM in ${pem}")
  endif()
  file(SHA256 "${signer_work}/key.der" pin)
  file(REMOVE "${signer_work}/key.der")
  set(${out} "${pin}" PARENT_SCOPE)
endfunction()

# The test root CA and the test publisher's code-signing certificate, RSA
# 2048 and SHA-256 as Authenticode expects; the publisher's certificate ends
# before the root's.
function(qm_make_authenticode_test_signer dir)
  set(root "${dir}/test-root")
  set(signer "${dir}/test-signer")
  set(extensions "${signer_work}/code-signing.ext")
  file(WRITE "${extensions}" "basicConstraints=critical,CA:FALSE\n"
       "keyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n"
       "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n")
  string(RANDOM LENGTH 16 ALPHABET "0123456789abcdef" serial)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(
    COMMAND "${QM_OPENSSL_PROGRAM}" req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
            -subj "/CN=Quillmark Test Root" -keyout "${root}.key" -out "${root}.pem"
            -addext "basicConstraints=critical,CA:TRUE"
            -addext "keyUsage=critical,keyCertSign,cRLSign"
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  execute_process(
    COMMAND "${QM_OPENSSL_PROGRAM}" req -new -newkey rsa:2048 -nodes
            -subj "/CN=Quillmark Test Publisher" -keyout "${signer}.key"
            -out "${signer_work}/test-signer.csr"
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  execute_process(
    COMMAND "${QM_OPENSSL_PROGRAM}" x509 -req -in "${signer_work}/test-signer.csr" -sha256
            -days 3600 -CA "${root}.pem" -CAkey "${root}.key" -set_serial "0x${serial}"
            -extfile "${extensions}" -out "${signer}.pem"
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE "${signer_work}/test-signer.csr")
  message(STATUS "Authenticode signer: made a test publisher in ${dir}")
endfunction()

if(DEFINED QM_AUTHENTICODE_SIGNERS)
  qm_signer_files(QM_AUTHENTICODE_SIGNERS
                  "Certificate PEM files of the trusted Authenticode signers" signer_files)
  foreach(name ROOT ROOT_KEY CERT KEY)
    set(QM_AUTHENTICODE_TEST_${name} "")
  endforeach()
else()
  get_filename_component(dir "${QM_AUTHENTICODE_TEST_SIGNER_DIR}" ABSOLUTE
                         BASE_DIR "${CMAKE_SOURCE_DIR}")
  set(QM_AUTHENTICODE_TEST_ROOT "${dir}/test-root.pem")
  set(QM_AUTHENTICODE_TEST_ROOT_KEY "${dir}/test-root.key")
  set(QM_AUTHENTICODE_TEST_CERT "${dir}/test-signer.pem")
  set(QM_AUTHENTICODE_TEST_KEY "${dir}/test-signer.key")
  foreach(name IN ITEMS ROOT ROOT_KEY CERT KEY)
    if(NOT EXISTS "${QM_AUTHENTICODE_TEST_${name}}")
      qm_make_authenticode_test_signer("${dir}")
      break()
    endif()
  endforeach()
  set(signer_files "${QM_AUTHENTICODE_TEST_CERT}")
endif()

# Every tree reads the certificates, so that a bad list fails on linux too;
# only Win32 checks signatures against the pins.
qm_signer_initialisers(qm_authenticode_pin "${signer_files}" QM_AUTHENTICODE_SIGNER_PINS)
if(WIN32)
  set(QM_AUTHENTICODE_SIGNERS_HEADER
      "${CMAKE_BINARY_DIR}/authenticode-signers/include/AuthenticodeSigners.h")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/AuthenticodeSigners.h.in"
                 "${QM_AUTHENTICODE_SIGNERS_HEADER}" @ONLY)
endif()
