'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { signedIn } = require('./signedIn');

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const IMAGE_TEXT_MAX = 6 * 1024 * 1024;
const STORED_IMAGE = /^[0-9a-f-]{36}\.png$/;
const VISIBLE_DIGITS = 4;
// The bank page's reader asks for the OTP page on this answer (its message must hold "otp send").
const BANK_OTP_SENT = 'An otp send to your registered mobile number, please verify it to save the bank account';

// Request member -> column, grouped by the document whose status a submission resets.
const SECTIONS = {
  aadhar_status: { aadharUserName: 'aadhar_user_name', aadharNo: 'aadhar_no' },
  pan_status: { panUserName: 'pan_user_name', panNo: 'pan_no' },
  bank_status: { accno: 'acc_no', accHolderName: 'acc_holder_name', ifsc: 'ifsc', bankName: 'bank_name', bankCity: 'bank_city' },
};
const IMAGES = {
  aadharFrontImg: ['aadhar_front_img', 'aadhar_status'],
  aadharBackImg: ['aadhar_back_img', 'aadhar_status'],
  panImg: ['pan_img', 'pan_status'],
};

// Identity and account numbers are shown only by their last digits.
function masked(value) {
  if (!value) return '';
  return 'X'.repeat(Math.max(0, value.length - VISIBLE_DIGITS)) + value.slice(-VISIBLE_DIGITS);
}

function decodePng(textValue) {
  const bytes = Buffer.from(textValue.replace(/^data:image\/png;base64,/, ''), 'base64');
  return bytes.subarray(0, PNG_SIGNATURE.length).equals(PNG_SIGNATURE) ? bytes : null;
}

// The bank columns of a submission differ from those stored (or none are stored yet).
function changesBank(values, record) {
  return Object.values(SECTIONS.bank_status).some(column => values[column] !== undefined && values[column] !== record?.[column]);
}

function kycRoutes({ stores, dataDir }) {
  const { kyc, otps } = stores;
  const imageDir = path.join(dataDir, 'kyc');
  const router = express.Router();

  // Picture files get names of our own making; nothing from the request reaches a path.
  function storeImage(bytes, previous) {
    fs.mkdirSync(imageDir, { recursive: true, mode: 0o700 });
    const name = `${crypto.randomUUID()}.png`;
    fs.writeFileSync(path.join(imageDir, name), bytes, { mode: 0o600 });
    if (STORED_IMAGE.test(previous)) fs.rmSync(path.join(imageDir, previous), { force: true });
    return name;
  }

  const userOf = signedIn(stores);

  router.post('/Kyc/addKyc', (req, res) => {
    const body = fields.bodyOf(req);
    const user = userOf(req, res);
    if (!user) return;
    const values = {};
    const mobile = fields.mobile(body);
    if (mobile) values.mobile = mobile;
    for (const [status, members] of Object.entries(SECTIONS)) {
      for (const [member, column] of Object.entries(members)) {
        const value = fields.text(body, member, 100)?.trim();
        if (!value) continue;
        values[column] = value;
        values[status] = 'Pending';
      }
    }
    const images = {};
    for (const [member, [column, status]] of Object.entries(IMAGES)) {
      const value = fields.text(body, member, IMAGE_TEXT_MAX);
      if (!value) continue;
      const bytes = decodePng(value);
      if (!bytes) return invalid(res, member);
      images[column] = bytes;
      values[status] = 'Pending';
    }
    const previous = kyc.get(user.id) ?? {};
    // Payouts go to the bank account on record, so a new one waits for the OTP of the account's
    // verified number (typed with this session) before it replaces the old one.
    const bank = {};
    if (changesBank(values, previous)) {
      if (!user.mobile_verified) return refuse(res, 'Please verify your mobile number.');
      const refusal = otps.issueRefusal(user.mobile);
      if (refusal) return refuse(res, refusal);
      for (const column of Object.values(SECTIONS.bank_status)) {
        if (values[column] !== undefined) bank[column] = values[column];
        delete values[column];
      }
      delete values.bank_status;
    }
    for (const [column, bytes] of Object.entries(images)) values[column] = storeImage(bytes, previous[column]);
    kyc.save(user.id, values);
    if (Object.keys(bank).length === 0) return ok(res, 'KYC details submitted successfully');
    kyc.setPendingBank(user.id, bank);
    otps.issue(user.mobile);
    res.json({ status: 1, success: 4, message: BANK_OTP_SENT });
  });

  router.post('/Kyc/getKyc', (req, res) => {
    const user = userOf(req, res);
    if (!user) return;
    const record = kyc.get(user.id) ?? {};
    ok(res, 'KYC details', {
      userId: String(user.id),
      mobile: record.mobile || user.mobile,
      mobileStatus: user.mobile_verified ? 'Verified' : 'Pending',
      aadharUserName: record.aadhar_user_name ?? '',
      aadharNo: masked(record.aadhar_no),
      aadharStatus: record.aadhar_status ?? '',
      panUserName: record.pan_user_name ?? '',
      panNo: masked(record.pan_no),
      panStatus: record.pan_status ?? '',
      accno: masked(record.acc_no),
      accHolderName: record.acc_holder_name ?? '',
      ifsc: record.ifsc ?? '',
      bankName: record.bank_name ?? '',
      bankCity: record.bank_city ?? '',
      bankStatus: record.bank_status ?? '',
    });
  });

  return router;
}

module.exports = { kycRoutes };
