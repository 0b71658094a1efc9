# The publishers whose packages the installer runs: Ed25519 public keys, pinned
# in the build. QM_PACKAGE_SIGNERS names their PEM files. Left unset, the build
# makes a test signer of its own once (kept across reconfigures, so that files
# signed earlier stay valid) and trusts it alone; sign-package signs with it by
# default. Set, even to nothing, it must name readable Ed25519 public keys: a
# release build never falls back to the test signer by accident.
#
# Gives QM_PACKAGE_SIGNERS_HEADER (the generated header with the raw keys) and
# QM_TEST_SIGNER_KEY (the test signer's private key; empty with real signers).
include(cmake/SignerFiles.cmake)

# The 32 raw bytes of an Ed25519 public key PEM, as hex.
function(qm_ed25519_public_key pem out)
  if(NOT EXISTS "${pem}" OR IS_DIRECTORY "${pem}")
    message(FATAL_ERROR "QM_PACKAGE_SIGNERS: cannot read ${pem}")
  endif()
  set(der "${CMAKE_BINARY_DIR}/package-signers/key.der")
  execute_process(COMMAND "${QM_OPENSSL_PROGRAM}" pkey -pubin -in "${pem}" -outform DER -out "${der}"
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "QM_PACKAGE_SIGNERS: cannot read a public key PEM from ${pem}")
  endif()
  file(READ "${der}" hex HEX)
  file(REMOVE "${der}")
  # SubjectPublicKeyInfo of Ed25519 (OID 1.3.101.112), then the key itself.
  set(prefix "302a300506032b6570032100")
  string(LENGTH "${hex}" length)
  string(FIND "${hex}" "${prefix}" at)
  if(NOT length EQUAL 88 OR NOT at EQUAL 0)
    message(FATAL_ERROR "QM_PACKAGE_SIGNERS: ${pem} is not an Ed25519 key")
  endif()
  string(SUBSTRING "${hex}" 24 64 key)
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/package-signers")
if(DEFINED QM_PACKAGE_SIGNERS)
  qm_signer_files(QM_PACKAGE_SIGNERS "Ed25519 public key PEM files of the trusted package signers"
                  signer_files)
  set(QM_TEST_SIGNER_KEY "")
else()
  set(QM_TEST_SIGNER_KEY "${CMAKE_BINARY_DIR}/package-signers/test-signer.pem")
  set(test_signer_public "${CMAKE_BINARY_DIR}/package-signers/test-signer.pub")
  if(NOT EXISTS "${QM_TEST_SIGNER_KEY}" OR NOT EXISTS "${test_signer_public}")
    execute_process(
      COMMAND "${QM_OPENSSL_PROGRAM}" genpkey -algorithm ed25519 -out "${QM_TEST_SIGNER_KEY}"
      COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
    execute_process(
      COMMAND "${QM_OPENSSL_PROGRAM}" pkey -in "${QM_TEST_SIGNER_KEY}" -pubout
              -out "${test_signer_public}"
      COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
    message(STATUS "Package signer: made a test signer, ${QM_TEST_SIGNER_KEY}")
  endif()
  set(signer_files "${test_signer_public}")
endif()

qm_signer_initialisers(qm_ed25519_public_key "${signer_files}" QM_PACKAGE_SIGNER_KEYS)
set(QM_PACKAGE_SIGNERS_HEADER "${CMAKE_BINARY_DIR}/package-signers/include/PackageSigners.h")
configure_file("${CMAKE_SOURCE_DIR}/cmake/PackageSigners.h.in" "${QM_PACKAGE_SIGNERS_HEADER}" @ONLY)
