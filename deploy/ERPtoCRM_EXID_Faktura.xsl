<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_EXID_Faktura.xsl 1.0: numery dokumentów sprzedaży z systemu ERP do systemu CRM -->
<!-- The feedback of an ERP sales document (TERPZlecenieEXIDObject) becomes
     the EXID update of the CRM document it came from (TCRMZlecenieEXIDObject).
     Where each value comes from:
       ZlecenieSP  the ERP object's kind (the queue's: invoices, orders or
                   cash receipts)
       ID          the ERP object's EXID: the CRM document's id (ZSP_ID), as
                   the ERP side left it in the feedback row (Num1)
       EXID        the ERP object's ID: the ERP document's full number, which
                   the CRM keeps as ZSP_EXID
     The queue compares a leftover file's key as (CRM id, ERP number), so the
     two swapped values must travel unchanged. KolejkaId, the exchange-table
     row, stays behind: the row is gone once the ERP object's file is written. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TERPZlecenieEXIDObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMZlecenieEXIDObject" name="TCRMZlecenieEXIDObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ZlecenieSP</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ZlecenieSP']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='EXID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
